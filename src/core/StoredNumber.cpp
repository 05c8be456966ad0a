#include "core/StoredNumber.h"

#include <cstdio>
#include <string>

#include "core/NumberText.h"
#include "platform/store/PreferenceStore.h"

double StoredNumber::Read(const PreferenceStore& store, std::string_view key, std::string_view absentText) {
  const std::string text = store.GetString(key, absentText);
  if (auto v = NumberText::Parse(text)) return *v;
  std::fprintf(stderr, "stored number %.*s is unreadable (\"%s\"); reading it as 0\n", static_cast<int>(key.size()),
               key.data(), text.c_str());
  return 0.0;
}
