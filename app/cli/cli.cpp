/*
 * Picks the subcommand by the first argument and passes on what follows it. Any other word, or
 * none at all, prints the help to standard output and counts as success.
 */
#include "cli/cli.h"

#include <optional>

#include "base/app_info.h"
#include "console/output.h"
#include "cli/plugin_commands.h"

namespace brindlet::cli {

using console::writeLine;

// The text is put together once, on the first call, because the program's name is part of it;
// later calls return the same string.
const std::string& usage() {
  static const std::string text = [] {
    const std::string name(AppInfo::name);
    return "Usage: " + name + " emit <plugin>.<event> [key=value ...]\n\n" +
           "Sends a plugin event to the running " + name +
           " app. Values that look like numbers,\n"
           "true or false are sent as such; everything else is text.\n\n"
           "Example: " + name + " emit backup.finished files=120 ok=true note=\"all good\"\n\n" +
           "       " + name + " validate <manifest.json>\n\n" +
           "Checks a plugin manifest and says what, if anything, needs fixing.";
  }();
  return text;
}

int run(const std::vector<std::string>& arguments) {
  const std::string first = arguments.empty() ? std::string() : arguments.front();
  if (first == "validate") {
    return validate(arguments.size() > 1 ? std::optional(arguments[1]) : std::nullopt);
  }
  // Dropping the first element is sound here, since a match with "emit" means the list isn't
  // empty.
  if (first == "emit") return emit(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
  console::writeLines(stdout, usage());
  return 0;
}

}  // namespace brindlet::cli
