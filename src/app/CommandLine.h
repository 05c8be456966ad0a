#pragma once

#include <string>
#include <vector>

#include "app/LaunchOptions.h"

// Reads the program's arguments.
class CommandLine {
public:
  // Fills `out`; on a bad argument returns false and says why in `error`.
  static bool Parse(const std::vector<std::string>& args, LaunchOptions& out, std::string& error);
  static const char* Usage();
};
