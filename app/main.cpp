// The brindlet executable: decides from the first argument alone which program this process is.
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const std::string first = arguments.empty() ? std::string() : arguments.front();

  if (first == "emit" || first == "validate" || first == "help" || first == "--help" ||
      first == "-h") {
    return brindlet::cli::run(arguments);
  }
  std::cerr << "The Brindlet application is not part of this build; run \"brindlet help\" for "
               "the commands it has.\n";
  return 1;
}
