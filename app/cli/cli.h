#pragma once
// The plain subcommands of the executable.
#include <string>
#include <vector>

namespace brindlet::cli {

// The help text (ten lines, no final line break).
const std::string& usage();

// "emit", "validate", "help", "--help", "-h": arguments with the command word first.
int run(const std::vector<std::string>& arguments);

}  // namespace brindlet::cli
