#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/BackupCommands.h"
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/WindowFace.h"

// Every way this ends early is one line on stderr: a bad argument (exit 2) or a script that
// cannot be read (exit 1). The lines go straight to the terminal, as nothing of the game runs yet.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  LaunchOptions options;
  std::string error;
  if (!CommandLine::Parse(args, options, error)) {
    std::cerr << "scratch_game: " << error << "\n";
    return 2;
  }
  if (options.help) {
    std::cout << CommandLine::Usage();
    return 0;
  }
  if (options.helpScript) {
    std::cout << HeadlessRunner::ScriptHelp();
    return 0;
  }
  if (options.listBackups) return BackupCommands::List(options, std::cout, std::cerr);
  if (options.restoreBackup > 0) return BackupCommands::Restore(options, std::cout, std::cerr);
  if (!options.headless) return WindowFace::Run(options);

  HeadlessRunner runner(options, std::cout, std::cerr);
  if (options.script == "-") return runner.Run(std::cin, "<stdin>");
  // A directory opens as a stream on Linux and reads as nothing: the run would pass having run
  // no line at all.
  std::error_code ec;
  if (std::filesystem::is_directory(options.script, ec)) {
    std::cerr << "scratch_game: the script \"" << options.script << "\" is a directory, not a file\n";
    return 1;
  }
  std::ifstream in(options.script);
  if (!in) {
    std::cerr << "scratch_game: cannot read the script \"" << options.script << "\"\n";
    return 1;
  }
  return runner.Run(in, options.script);
}
