#include "core/StoredNumber.h"

#include <string>

#include "core/NumberText.h"
#include "platform/runtime/Log.h"
#include "platform/store/PreferenceStore.h"

double StoredNumber::Read(const PreferenceStore& store, std::string_view key, std::string_view absentText) {
  const std::string text = store.GetString(key, absentText);
  if (auto v = NumberText::Parse(text)) return *v;
  Log::Printf(LogLevel::Warning, "stored number %.*s is unreadable (\"%s\"); reading it as 0",
              static_cast<int>(key.size()), key.data(), text.c_str());
  return 0.0;
}
