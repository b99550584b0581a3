/*
 * Builds ready-made macros out of plain model values. Small helpers fill in a step or a macro, and
 * each public function then adds its own trigger, actions and branches. The texts in double braces
 * are left as they are here; they refer to steps by the names given in the same function, so a
 * step and the texts that use it must be renamed together.
 */
#include "core/samples.h"

#include <string>
#include <utility>

#include "base/app_info.h"

namespace brindlet::Samples {

namespace {

Step step(std::string type, std::string name, Value::Dict params) {
  Step made;
  made.type = std::move(type);
  made.name = std::move(name);
  made.params = std::move(params);
  return made;
}

Step notification(std::string name, std::string title, std::string body, bool sound) {
  return step("notification", std::move(name),
              {{"title", Value(std::move(title))}, {"body", Value(std::move(body))}, {"sound", Value(sound)}});
}

Macro sample(std::string name, std::string icon, bool showInMenuBar) {
  Macro macro;
  macro.name = std::move(name);
  macro.icon = std::move(icon);
  macro.showInMenuBar = showInMenuBar;
  return macro;
}

}  // namespace

Macro failureAlert() {
  Macro macro = sample("Tell Me When a Macro Fails", "exclamationmark.bubble.fill", false);
  TriggerConfig trigger;
  trigger.type = "macro";
  trigger.params = {{"event", Value("failed")}, {"macro", Value("")}};
  macro.triggers = {trigger};
  macro.actions = {notification("notify1", "\u201C{{trigger.macro}}\u201D failed", "{{trigger.error}}", true)};
  return macro;
}

Macro hello() {
  Macro macro = sample("Say Hello", "hand.wave.fill", true);
  // The body reads front1, the name of the step placed before it.
  macro.actions = {step("frontmostApp", "front1", {}),
                   notification("notify1", "Hello from " + std::string(AppInfo::name),
                                "You were using {{front1.name}}.", false)};
  return macro;
}

Macro diskSpace() {
  Macro macro = sample("Disk Space Check", "internaldrive.fill", true);
  // The comparison reads the output of the step named disk, so that step has to come first in the
  // actions below.
  Step check = step("if", "if1",
                    {{"left", Value("{{disk.stdout}}")}, {"operator", Value("greaterThan")}, {"right", Value(80)}});
  check.children = {notification("notify1", "Disk is getting full",
                                 "{{disk.stdout}}% of your startup disk is used.", true)};
  check.elseChildren = {notification("notify2", "Disk is fine", "{{disk.stdout}}% used.", false)};
  // NR==2 skips the heading of df, and column 4 is the space still available. With 1000 blocks and
  // 196 available, (1000-196)/1000*100 is 80.4, which %d cuts to 80. The branch above therefore
  // compares a whole number, printed without a newline.
  macro.actions = {step("shell", "disk",
                        {{"script", Value("df -k / | awk 'NR==2 {printf \"%d\", ($2-$4)/$2*100}'")},
                         {"timeout", Value(60)},
                         {"failOnError", Value(true)}}),
                   std::move(check)};
  return macro;
}

}  // namespace brindlet::Samples
