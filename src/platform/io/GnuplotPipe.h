#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Draws with gnuplot: the program is started directly (no shell between), in `folder`, and
// handed its whole script, data blocks included, on its standard input. Nothing of the script
// goes on a command line and no path goes into it, so whatever the folder is called cannot change
// what gnuplot does. Its own messages reach the terminal on the error stream.
class GnuplotPipe {
public:
  // Runs `script` to its end; false with the reason in `error` when gnuplot is missing, cannot
  // be started in `folder`, or fails.
  static bool Run(const std::filesystem::path& folder, std::string_view script, std::string& error);
};
