#pragma once
// Shorthands for writing the ready-made macros out in full.
#include <string>
#include <utility>
#include <vector>

#include "model/macro.h"

namespace brindlet::MacroBuilding {

// A macro with the icon its template shows, no colour, and the other fields at their defaults.
inline Macro macro(std::string name, std::string icon, bool isEnabled, bool showInMenuBar) {
  Macro made;
  made.name = std::move(name);
  made.icon = std::move(icon);
  made.isEnabled = isEnabled;
  made.showInMenuBar = showInMenuBar;
  return made;
}

inline TriggerConfig trigger(std::string type, Value::Dict params = {}) {
  TriggerConfig made;
  made.type = std::move(type);
  made.params = std::move(params);
  return made;
}

inline ConditionConfig condition(std::string type, Value::Dict params) {
  ConditionConfig made;
  made.type = std::move(type);
  made.params = std::move(params);
  return made;
}

inline Step step(std::string type, std::string name, Value::Dict params = {}) {
  Step made;
  made.type = std::move(type);
  made.name = std::move(name);
  made.params = std::move(params);
  return made;
}

// An "if" step with its label, its Then steps and its Otherwise steps.
inline Step branch(std::string name, std::string label, Value::Dict params, std::vector<Step> then,
                   std::vector<Step> otherwise = {}) {
  Step made = step("if", std::move(name), std::move(params));
  made.label = std::move(label);
  made.children = std::move(then);
  made.elseChildren = std::move(otherwise);
  return made;
}

inline Step notification(std::string name, std::string title, std::string body, bool sound) {
  return step("notification", std::move(name),
              {{"title", Value(std::move(title))}, {"body", Value(std::move(body))}, {"sound", Value(sound)}});
}

inline Value weekdays() { return Value::list({2, 3, 4, 5, 6}); }

}  // namespace brindlet::MacroBuilding
