#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/WindowFace.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  LaunchOptions options;
  std::string error;
  if (!CommandLine::Parse(args, options, error)) {
    std::cerr << "scratch_game: " << error << "\n" << CommandLine::Usage();
    return 2;
  }
  if (options.help) {
    std::cout << CommandLine::Usage();
    return 0;
  }
  if (!options.headless) return WindowFace::Run(options);

  HeadlessRunner runner(options, std::cout, std::cerr);
  if (options.script == "-") return runner.Run(std::cin, "<stdin>");
  std::ifstream in(options.script);
  if (!in) {
    std::cerr << "scratch_game: cannot read the script \"" << options.script << "\"\n";
    return 1;
  }
  return runner.Run(in, options.script);
}
