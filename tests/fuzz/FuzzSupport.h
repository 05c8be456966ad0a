#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/runtime/Log.h"

// A property every input must keep. A broken one ends the run as a crash, so that libFuzzer
// keeps the input that broke it; the line says which property.
#define FUZZ_CHECK(cond)                                                                   \
  do {                                                                                     \
    if (!(cond)) {                                                                         \
      std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #cond);     \
      std::abort();                                                                        \
    }                                                                                      \
  } while (0)

// Swallows the game's log: millions of inputs would otherwise fill the terminal, and writing it
// is most of the time spent on a short input.
class QuietLog final : public LogSink {
public:
  void Write(LogLevel, std::string_view) override {}
};

// `text` is one line that starts with `label` and ": ", as every message about a file must.
inline bool IsOneLineAbout(std::string_view text, std::string_view label) {
  return text.size() > label.size() + 2 && text.substr(0, label.size()) == label &&
         text.substr(label.size(), 2) == ": " && text.find_first_of("\n\r") == std::string_view::npos;
}
