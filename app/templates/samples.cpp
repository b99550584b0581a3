/*
 * Builds two starter macros whose later steps read the results of earlier ones through
 * placeholders such as {{front1.name}}, so a step's name and its place in the order matter.
 */
#include "templates/samples.h"

#include <string>

#include "base/app_info.h"
#include "templates/macro_building.h"

namespace brindlet::Samples {

using namespace MacroBuilding;

Macro hello() {
  Macro made = macro("Say Hello", "hand.wave.fill", true, true);
  made.actions = {step("frontmostApp", "front1"),
                  notification("notify1", "Hello from " + std::string(AppInfo::name),
                               "You were using {{front1.name}}.", false)};
  return made;
}

Macro diskSpace() {
  Macro made = macro("Disk Space Check", "internaldrive.fill", true, true);
  // Reads the output of the "disk" step, which must therefore run first. With 1000 blocks and 190
  // available, the script prints 81, above 80, so the warning is shown; its %d drops any fraction.
  Step check = step("if", "if1",
                    {{"left", Value("{{disk.stdout}}")}, {"operator", Value("greaterThan")}, {"right", Value(80)}});
  check.children = {notification("notify1", "Disk is getting full",
                                 "{{disk.stdout}}% of your startup disk is used.", true)};
  check.elseChildren = {notification("notify2", "Disk is fine", "{{disk.stdout}}% used.", false)};
  made.actions = {step("shell", "disk",
                       {{"script", Value("df -k / | awk 'NR==2 {printf \"%d\", ($2-$4)/$2*100}'")},
                        {"timeout", Value(60)},
                        {"failOnError", Value(true)}}),
                  std::move(check)};
  return made;
}

}  // namespace brindlet::Samples
