/*
 * Turns the registry into Markdown for an agent. index() puts the guide first and then one line
 * per trigger, condition and action, while details() builds full sections for one type id. Each
 * section starts with sectionHead(), which gets its settings from settingLine(); triggers and
 * actions then add their outputs through outputLines(). The small sentence pieces bring their own
 * leading space or full stop and come back empty when there is nothing to say, so they are
 * appended without a check. The person's own devices, macros and accounts enter through Facts
 * alone.
 */
#include "authoring/catalogue_text.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "authoring/blank.h"
#include "model/json.h"
#include "logic/known_values.h"
#include "text/text.h"

namespace brindlet::Authoring {

namespace {

using Lines = std::vector<std::string>;

std::string straightQuoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string quotedList(const std::vector<std::string>& texts, std::string_view separator) {
  Lines parts;
  parts.reserve(texts.size());
  for (const std::string& text : texts) parts.push_back(straightQuoted(text));
  return text::joined(parts, separator);
}

std::string choiceValues(const std::vector<Choice>& choices) {
  Lines values;
  values.reserve(choices.size());
  for (const Choice& choice : choices) values.push_back(choice.value);
  return quotedList(values, ", ");
}

// The line gets no full stop after the summary, which lets index() append ". Contains steps." to
// it.
std::string catalogueLine(std::string_view type, std::string_view name, std::string_view summary) {
  return "- `" + std::string(type) + "`: " + std::string(name) + ". " + std::string(summary);
}

// The kinds whose placeholder can be shown as an example of what to write.
bool isTextLike(ParamKind::Case kind) {
  using enum ParamKind::Case;
  return kind == text || kind == multiline || kind == code || kind == file ||
         kind == coordinates || kind == variableName;
}

// "Optional" is tested before the kind, so a number setting can give " Optional." too. After that
// only text-like kinds count: "Hello" gives " For example: Hello", while "Any folder" gives
// nothing because it describes a choice and is no example of one.
std::string placeholderPiece(const ParamSpec& setting) {
  const std::string& placeholder = setting.placeholder;
  if (placeholder.starts_with("Optional")) return " Optional.";
  if (!isTextLike(setting.kind.kindCase()) || placeholder.empty()) return {};
  for (std::string_view vague : {"Any ", "Choose", "None"}) {
    if (placeholder.starts_with(vague)) return {};
  }
  return " For example: " + placeholder;
}

// An empty list of facts gives no piece at all, so the agent never reads a heading with nothing
// behind it.
std::string factsPiece(const ParamSpec& setting, const Facts& facts) {
  const std::optional<FactKind> kind = factKind(setting.kind);
  if (!kind) return {};
  switch (*kind) {
    case FactKind::devices: {
      // deviceKind() can be dereferenced here because factKind() answers devices for the device
      // kind alone.
      auto names = facts.devices.find(*setting.kind.deviceKind());
      if (names == facts.devices.end() || names->second.empty()) return {};
      return " On this computer now: " + quotedList(names->second, ", ") + ".";
    }
    case FactKind::macros: {
      if (facts.macros.empty()) return {};
      Lines named;
      for (const Facts::MacroName& macro : facts.macros) {
        named.push_back(straightQuoted(macro.id) + " (" + macro.name + ")");
      }
      return " The person's macros: " + text::joined(named, ", ") + ".";
    }
    case FactKind::paymentAccounts:
      if (facts.paymentAccounts.empty()) return {};
      return " Connected now: " + quotedList(facts.paymentAccounts, ", ") + ".";
  }
  return {};
}

// A required text setting "title" labelled Title, with no default or help, begins as: - "title"
// (text, required): Title. The hints, the condition for its use and the person's own choices
// follow in that order.
std::string settingLine(const ParamSpec& setting, const Facts& facts) {
  std::string line = "  - " + straightQuoted(setting.key) + " (" + word(setting.kind);
  if (setting.required) line += ", required";
  // The default is written as JSON, so a text default appears in quotes. One made only of white
  // space counts as blank and is left out.
  if (!isBlank(setting.defaultValue)) line += ", default " + json(setting.defaultValue);
  line += "): " + setting.label + ".";
  if (!setting.help.empty()) line += " " + text::withFullStop(setting.help);
  line += placeholderPiece(setting);
  // With the key "mode" and the values "a" and "b" this reads: Only applies when "mode" is "a" or
  // "b".
  if (setting.onlyWhen) {
    line += " Only applies when " + straightQuoted(setting.onlyWhen->key) + " is " +
            quotedList(setting.onlyWhen->values, " or ") + ".";
  }
  return line + factsPiece(setting, facts);
}

Lines settingLines(const std::vector<ParamSpec>& settings, const Facts& facts) {
  if (settings.empty()) return {"  (no settings)"};
  Lines lines;
  for (const ParamSpec& setting : settings) lines.push_back(settingLine(setting, facts));
  return lines;
}

// The values an output can take, as a sentence piece; empty when they are open.
std::string possible(const OutputSpec& output, const std::vector<ParamSpec>& settings) {
  if (output.values) {
    if (const std::vector<Choice>* fixed = output.values->choices()) {
      return ". One of: " + choiceValues(*fixed);
    }
    // Values that hold no fixed choices are taken to name a list setting, so listKey() must be set
    // at this point.
    return ". It's exactly one of the items in " + straightQuoted(*output.values->listKey()) +
           ", so compare it to one of those with \"equals\"";
  }
  // The lookup is made as if the setting with the output's own key were "any". The sentence below
  // then tells the agent that a definite choice in that setting leaves just that one value.
  const auto known = KnownValues::values(output, {{output.key, Value("any")}}, settings);
  if (!known || known->empty()) return {};
  return ". One of: " + choiceValues(*known) + " (only the one chosen in " + straightQuoted(output.key) +
         ", unless that's \"any\")";
}

// With the prefix "trigger", an output "path" labelled File with the sample "a.txt" gives: -
// {{trigger.path}}: File, for example "a.txt". The possible values, if known, come after that.
Lines outputLines(const std::vector<OutputSpec>& outputs, std::string_view prefix,
                  const std::vector<ParamSpec>& settings) {
  Lines lines;
  for (const OutputSpec& output : outputs) {
    std::string line = "  - {{" + std::string(prefix) + "." + output.key + "}}: " + output.label;
    if (output.sample) line += ", for example " + straightQuoted(*output.sample);
    lines.push_back(line + possible(output, settings));
  }
  return lines;
}

void append(Lines& to, const Lines& more) { to.insert(to.end(), more.begin(), more.end()); }

// The shared start of the three kinds of section. It ends right after the settings, so the caller
// adds the blank line that separates what follows.
Lines sectionHead(std::string_view kind, std::string_view type, std::string_view name,
                  std::string_view summary, const std::vector<ParamSpec>& params,
                  const Facts& facts) {
  Lines lines{"## " + std::string(kind) + " `" + std::string(type) + "`: " + std::string(name),
              std::string(summary), "", "Settings (in \"params\"):"};
  append(lines, settingLines(params, facts));
  return lines;
}

Lines triggerSection(const TriggerDescriptor& d, const Facts& facts) {
  Lines lines = sectionHead("Trigger", d.type, d.name, d.summary, d.params, facts);
  lines.insert(lines.end(), {"", "Provides:"});
  append(lines, outputLines(d.outputs, "trigger", d.params));
  // A trigger with an output of its own called "name" has already listed {{trigger.name}} above,
  // so the closing line then mentions firedAt alone.
  const bool namesItself = std::any_of(d.outputs.begin(), d.outputs.end(),
                                       [](const OutputSpec& output) { return output.key == "name"; });
  lines.push_back(namesItself ? "  - {{trigger.firedAt}}: always there"
                              : "  - {{trigger.name}}, {{trigger.firedAt}}: always there");
  lines.push_back("");
  return lines;
}

Lines conditionSection(const ConditionDescriptor& d, const Facts& facts) {
  Lines lines = sectionHead("Condition", d.type, d.name, d.summary, d.params, facts);
  lines.push_back("");
  return lines;
}

Lines actionSection(const ActionDescriptor& d, const Facts& facts) {
  Lines lines = sectionHead("Action", d.type, d.name, d.summary, d.params, facts);
  if (d.hasChildren) {
    // The else branch is mentioned only inside this block, so hasElse has no effect on the text of
    // an action without hasChildren.
    std::string holds = "Contains steps, in \"children\".";
    if (d.hasElse) holds += " Steps for when it doesn't hold go in \"elseChildren\".";
    lines.insert(lines.end(), {"", holds});
  }
  lines.insert(lines.end(), {"", "Produces:"});
  if (d.outputs.empty()) {
    lines.push_back("  (nothing)");
  } else {
    // The prefix is a literal placeholder: the agent puts the name it gave the step there.
    append(lines, outputLines(d.outputs, "<step name>", d.params));
  }
  // A prefix of "open" suggests "open1", the same form DraftChecker::checkSteps() proposes for a
  // step without a name.
  lines.push_back("  - Suggested step name: " + straightQuoted(d.namePrefix + "1"));
  lines.push_back("");
  return lines;
}

}  // namespace

// The four-iterator form of std::equal compares lengths as well, so a macro list that is merely
// the beginning of the other one is unequal.
bool operator==(const Facts& a, const Facts& b) {
  return a.paymentAccounts == b.paymentAccounts && a.devices == b.devices &&
         std::equal(a.macros.begin(), a.macros.end(), b.macros.begin(), b.macros.end(),
                    [](const Facts::MacroName& x, const Facts::MacroName& y) { return x.id == y.id; });
}

std::string index(const Registry& registry) {
  Lines lines{guide(), "", "# What a macro can be built from", "",
              "Ask for the details of any of these by its type before using it.", "",
              "## Triggers", ""};
  for (const TriggerDefinition& trigger : registry.triggers()) {
    const TriggerDescriptor& d = trigger.descriptor;
    lines.push_back(catalogueLine(d.type, d.name, d.summary));
  }
  lines.insert(lines.end(), {"", "## Conditions", ""});
  for (const ConditionDefinition& condition : registry.conditions()) {
    const ConditionDescriptor& d = condition.descriptor;
    lines.push_back(catalogueLine(d.type, d.name, d.summary));
  }
  lines.insert(lines.end(), {"", "## Actions", ""});

  // These are pointers to the descriptors inside the registry's definitions, so those definitions
  // must stay in place until the lines are written.
  std::vector<const ActionDescriptor*> actions;
  for (const ActionDefinition& action : registry.actions()) actions.push_back(&action.descriptor);
  // The stable sort brings each category together and keeps the registry's order within it. The
  // loop below starts a heading whenever the category changes, so without the sort one category
  // could get several headings.
  std::stable_sort(actions.begin(), actions.end(),
                   [](const ActionDescriptor* a, const ActionDescriptor* b) {
                     return a->category < b->category;
                   });
  std::string category;
  for (const ActionDescriptor* d : actions) {
    if (d->category != category) {
      category = d->category;
      lines.insert(lines.end(), {"", "### " + category, ""});
    }
    lines.push_back(catalogueLine(d->type, d->name, d->summary) +
                    (d->hasChildren ? ". Contains steps." : ""));
  }
  return text::joined(lines, "\n") + "\n";
}

// Without a prefix all three flags stay true, so an id shared by a trigger and an action gives
// both sections. "action:wait" looks up "wait" among the actions alone.
std::optional<std::string> details(std::string_view type, const Registry& registry,
                                   const Facts& facts) {
  bool triggers = true, conditions = true, actions = true;
  for (std::string_view prefix : {"trigger:", "condition:", "action:"}) {
    if (!type.starts_with(prefix)) continue;
    type.remove_prefix(prefix.size());
    triggers = prefix == "trigger:";
    conditions = prefix == "condition:";
    actions = prefix == "action:";
    // One prefix at most is taken off; whatever remains is looked up as the type id, even if it
    // contains another colon.
    break;
  }
  Lines lines;
  if (const TriggerDefinition* d = triggers ? registry.trigger(type) : nullptr) {
    append(lines, triggerSection(d->descriptor, facts));
  }
  if (const ConditionDefinition* d = conditions ? registry.condition(type) : nullptr) {
    append(lines, conditionSection(d->descriptor, facts));
  }
  if (const ActionDefinition* d = actions ? registry.action(type) : nullptr) {
    append(lines, actionSection(d->descriptor, facts));
  }
  if (lines.empty()) return std::nullopt;
  // Each section ends with an empty line entry, so joining leaves a blank line between two
  // sections and a line break at the end.
  return text::joined(lines, "\n");
}

std::optional<FactKind> factKind(const ParamKind& kind) {
  using enum ParamKind::Case;
  // There is no default label, so a compiler that checks switches over enums can point here when a
  // kind is added.
  switch (kind.kindCase()) {
    case device:
      return FactKind::devices;
    case macro:
      return FactKind::macros;
    case paymentAccount:
      return FactKind::paymentAccounts;
    case choice:
    case text:
    case multiline:
    case code:
    case number:
    case boolean:
    case app:
    case file:
    case time:
    case weekdays:
    case hotkey:
    case coordinates:
    case variableName:
      break;
  }
  return std::nullopt;
}

std::string word(const ParamKind& kind) {
  using enum ParamKind::Case;
  switch (kind.kindCase()) {
    case choice: {
      Lines choices;
      for (const Choice& c : kind.choices()) {
        // The label is added only when it differs by more than letter case: "left" with the label
        // Left stays "left", while the label Left side gives "left" (Left side).
        choices.push_back(straightQuoted(c.value) +
                          (text::caseInsensitiveEqual(c.label, c.value) ? "" : " (" + c.label + ")"));
      }
      return "choice: " + text::joined(choices, ", ");
    }
    case device:
      return "text: the name of a " + std::string(noun(*kind.deviceKind())) +
             ", or part of one, or empty for any";
    case text: return "text";
    case multiline: return "text, may be several lines";
    case code: return "text: a script or code";
    case number: return "number";
    case boolean: return "true/false";
    case app: return "app";
    case file: return "file";
    case time: return "time";
    case weekdays: return "weekdays";
    case hotkey: return "keyboard shortcut";
    case macro: return "macro";
    case coordinates: return "text: \"latitude, longitude\"";
    case variableName: return "text: a variable's name, letters and digits";
    case paymentAccount:
      return "text: the name of a connected payment account; or \"provider:<provider>\" for every "
             "account with one provider (stripe, paddle, polar, creem, dodo); or empty for any";
  }
  return {};
}

std::string json(const Value& value) {
  try {
    return json::write(value, {.pretty = false, .escapeSlashes = true});
  } catch (const std::exception&) {
    return "null";
  }
}

// Taken by value, so sorting leaves the caller's list as it was. The order is that of std::string,
// which puts "Zed" before "apple".
std::string list(std::vector<std::string> texts) {
  std::sort(texts.begin(), texts.end());
  return quotedList(texts, ", ");
}

}  // namespace brindlet::Authoring
