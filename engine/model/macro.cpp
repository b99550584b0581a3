#include "model/macro.h"

#include "text/text.h"

namespace brindlet {

namespace {

bool sameOptionalText(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  return a && b ? text::canonicallyEqual(*a, *b) : a.has_value() == b.has_value();
}

}  // namespace

bool operator==(const TriggerConfig& a, const TriggerConfig& b) {
  return a.id == b.id && text::canonicallyEqual(a.type, b.type) && sameParams(a.params, b.params);
}

bool operator==(const ConditionConfig& a, const ConditionConfig& b) {
  return a.id == b.id && text::canonicallyEqual(a.type, b.type) && sameParams(a.params, b.params) &&
         a.negate == b.negate;
}

bool operator==(const MacroInput& a, const MacroInput& b) {
  return a.id == b.id && text::canonicallyEqual(a.name, b.name) && a.defaultValue == b.defaultValue;
}

bool operator==(const Macro& a, const Macro& b) {
  return a.id == b.id && text::canonicallyEqual(a.name, b.name) && text::canonicallyEqual(a.icon, b.icon) &&
         text::canonicallyEqual(a.color, b.color) && a.isEnabled == b.isEnabled &&
         a.showInMenuBar == b.showInMenuBar && a.concurrency == b.concurrency && a.inputs == b.inputs &&
         a.triggers == b.triggers && a.conditions == b.conditions && a.actions == b.actions &&
         text::canonicallyEqual(a.folder, b.folder) && a.isPinned == b.isPinned && a.snoozedUntil == b.snoozedUntil &&
         a.allowsLinks == b.allowsLinks && a.allowsAgents == b.allowsAgents &&
         sameOptionalText(a.origin, b.origin);
}

// The text is parsed as an id and folded once; each name is folded as it is compared, which
// suits one look-up. Look-ups repeated in one list go through a MacroIndex, which folds each
// name once for all of them.
const Macro* findMacro(std::string_view idOrName, const std::vector<Macro>& macros) {
  if (const std::optional<Uuid> id = Uuid::parse(idOrName)) {
    for (const Macro& macro : macros) {
      if (macro.id == *id) return &macro;
    }
  }
  const std::string wanted = text::caseFolded(idOrName);
  for (const Macro& macro : macros) {
    if (text::canonicallyEqual(text::caseFolded(macro.name), wanted)) return &macro;
  }
  return nullptr;
}

}  // namespace brindlet
