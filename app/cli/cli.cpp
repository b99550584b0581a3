#include "cli/cli.h"

#include <iostream>

#include "base/app_info.h"

namespace brindlet::cli {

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
  (void)arguments;
  std::cout << usage() << '\n';
  return 0;
}

}  // namespace brindlet::cli
