// The settings of one trigger, condition or step of a draft against the settings its type
// declares: unknown keys, settings given where they don't apply, and values of the wrong form.
#include <algorithm>
#include <cmath>
#include <map>

#include "authoring/blank.h"
#include "authoring/catalogue_text.h"
#include "authoring/draft_checker.h"
#include "base/brindlet_error.h"
#include "builtins/helpers/key_combo.h"
#include "catalogue/hotkey.h"
#include "model/template.h"
#include "text/text.h"

namespace brindlet::Authoring {

namespace {

// Looks only at text, so a number, list or object counts as holding no reference, whatever is
// nested inside it. checkSetting relies on this for choices and app ids, misfit for numbers.
bool holdsReferences(const Value& value) {
  const std::string* text = value.stringPayload();
  return text != nullptr && !Template(*text).references().empty();
}

std::string listedChoices(const std::vector<Choice>& choices) {
  std::string out;
  // The first choice adds just its opening quote and the rest put a comma in front, so values a
  // and b come out as "a", "b". An empty list gives an empty text.
  for (const Choice& choice : choices) out += (out.empty() ? "\"" : ", \"") + choice.value + "\"";
  return out;
}

// Both bounds count as inside. With 1 and 7, the numbers 1 and 7 pass, 2.5 fails because its floor
// is 2, and 0 and 8 fail the range.
bool isWholeNumberIn(const Value& value, double low, double high) {
  const double* number = value.numberPayload();
  return number != nullptr && *number >= low && *number <= high && std::floor(*number) == *number;
}

// Wants five characters with a single colon, then a number on each side within the hours and
// minutes of a day. "08:30" reads as 8 and 30 and passes; "8:30" has four characters and fails,
// and "24:00" fails on the hour. A value in braces such as {{now.time}} fails too.
bool isTime(const Value& value) {
  const std::string* text = value.stringPayload();
  if (text == nullptr || text::characterCount(*text) != 5) return false;
  const std::size_t colon = text->find(':');
  if (colon == std::string::npos || text->find(':', colon + 1) != std::string::npos) return false;
  const auto hours = text::parseInteger(std::string_view(*text).substr(0, colon));
  const auto minutes = text::parseInteger(std::string_view(*text).substr(colon + 1));
  return hours && minutes && *hours >= 0 && *hours <= 23 && *minutes >= 0 && *minutes <= 59;
}

// What a value of the kind should be, when this value isn't; nothing when it fits.
std::optional<std::string> misfit(const ParamKind& kind, const Value& value) {
  using enum ParamKind::Case;
  // Each text returned here is spliced by checkSetting into "should be ..., not ...", so a new one
  // must read on from "should be". Kinds that break, and a kind with no case here, come under the
  // plain text rule after the switch.
  switch (kind.kindCase()) {
    case choice: {
      const auto& choices = kind.choices();
      const std::string* text = value.stringPayload();
      if (text != nullptr && std::any_of(choices.begin(), choices.end(),
                                         [&](const Choice& c) { return c.value == *text; })) {
        return std::nullopt;
      }
      return "one of " + listedChoices(choices);
    }
    case number: {
      // A blank text sets no number, as an empty field does.
      if (value.isNumber() || holdsReferences(value) || isBlank(value)) return std::nullopt;
      const std::string* text = value.stringPayload();
      // Spaces and tabs around the number don't count, so " 12 " fits just as "12" does.
      if (text != nullptr && text::parseNumber(text::trimmedSpacesAndTabs(*text))) return std::nullopt;
      return "a number";
    }
    case boolean:
      if (value.isBool()) return std::nullopt;
      return "true or false";
    case time:
      if (isTime(value)) return std::nullopt;
      return "a time such as \"08:30\"";
    // An empty list fits, since no day in it breaks the rule; the guide tells agents that it means
    // every day.
    case weekdays: {
      const Value::List* days = value.listPayload();
      if (days != nullptr &&
          std::all_of(days->begin(), days->end(), [](const Value& day) { return isWholeNumberIn(day, 1, 7); })) {
        return std::nullopt;
      }
      return "a list of numbers from 1 (Sunday) to 7 (Saturday)";
    }
    case hotkey:
      if (value.isDict()) return std::nullopt;
      return "left out: the person records the shortcut in the editor";
    case variableName:
      if (value.isString() && Template::isIdentifier(*value.stringPayload())) return std::nullopt;
      return "a name made of letters and digits";
    case app:
    case macro:
      if (value.isString()) return std::nullopt;
      return "text";
    case device:
    case text:
    case multiline:
    case code:
    case file:
    case coordinates:
    case paymentAccount:
      break;
  }
  // Numbers and booleans are accepted where text is wanted; a list or an object is what gets
  // reported.
  if (value.isString() || value.isNumber() || value.isBool()) return std::nullopt;
  return "text";
}

// The keys a Press Keys text or a recorded shortcut presses here, when they include one whose
// stored name means another key on this desktop (Control presses Super, Option Alt); nothing
// when every key is what its name says, or the value isn't read as keys.
std::optional<std::string> keysPressedHere(const ParamSpec& setting, const Value& value) {
  // One bit for each modifier, so they combine with | and are tested with &. Recorded shortcuts
  // and written combinations go through the same test below, so these values have to agree with
  // the ones a recorded Hotkey carries.
  constexpr std::uint64_t command = 0x100000, control = 0x40000, option = 0x80000, shift = 0x20000;
  std::optional<Hotkey> hotkey;
  if (setting.kind.kindCase() == ParamKind::Case::hotkey) {
    hotkey = Hotkey::fromValue(value);
  } else if (const std::string* text = value.stringPayload(); setting.isKeyCombination && text != nullptr) {
    try {
      const KeyCombo combo = KeyCombo::parse(*text);
      // The key as written names it where the desktop has no name of its own for it ("C").
      const std::string_view key = std::string_view(*text).substr(text->rfind('+') + 1);
      // For "ctrl+c" the last plus is at index 4, so the key is "c" and is displayed as "C".
      // Without a plus, rfind gives npos, and adding 1 wraps to 0, which takes the whole text as
      // the key. Text that KeyCombo can't parse throws instead, and the empty catch leaves no
      // hotkey and so no note.
      hotkey = Hotkey{.keyCode = combo.keyCode,
                      .modifiers = (combo.command ? command : 0) | (combo.control ? control : 0) |
                                   (combo.option ? option : 0) | (combo.shift ? shift : 0),
                      .display = text::uppercased(text::trimmedSpacesAndTabs(key))};
    } catch (const BrindletError&) {
    }
  }
  // Command with shift is 0x120000, which shares no bit with control or option (0xC0000), so
  // nothing is noted. Control alone is 0x40000 and goes on to be shown.
  if (!hotkey || (hotkey->modifiers & (control | option)) == 0) return std::nullopt;
  return hotkey->shown();
}

}  // namespace

void DraftChecker::checkParams(const Value::Dict& item, const std::vector<ParamSpec>& specs,
                               const std::string& place) {
  // An item without "params" raises no problem here; Lint's checkRequired finds the settings that
  // need a value.
  auto entry = item.find("params");
  if (entry == item.end()) return;
  const Value::Dict* values = entry->second.dictPayload();
  if (values == nullptr) {
    problem(place, "\"params\" must be an object of settings.");
    return;
  }
  std::map<std::string_view, const ParamSpec*> byKey;
  std::vector<std::string> keys;
  for (const ParamSpec& setting : specs) {
    // The first setting declared under a key wins. The map's keys and pointers look into specs,
    // which must stay unchanged while this method runs.
    byKey.try_emplace(setting.key, &setting);
    keys.push_back(setting.key);
  }

  for (const auto& [key, value] : *values) {
    auto found = byKey.find(key);
    if (found == byKey.end()) {
      problem(place, "It has no setting called \"" + key + "\". " +
                         (specs.empty() ? std::string("It has no settings at all.")
                                        : "Its settings are: " + list(keys) + "."));
      continue;
    }
    const ParamSpec& setting = *found->second;
    // A setting its controlling setting rules out is reported as unused, and its value isn't
    // judged further. A blank one isn't reported as unused.
    if (setting.onlyWhen && !setting.applies(*values, specs) && !isBlank(value)) {
      const std::string& controlling = setting.onlyWhen->key;
      auto given = values->find(controlling);
      auto controller = byKey.find(controlling);
      // Reports the controlling setting's value as it stands: the one given, otherwise its
      // declared default, otherwise an empty Value when the type declares no such setting.
      const Value current = given != values->end()          ? given->second
                            : controller != byKey.end() ? controller->second->defaultValue
                                                            : Value();
      std::vector<std::string> alternatives;
      // Looks for settings that hang on the same controlling key and do apply now. If "a" needs
      // mode x and "b" needs mode y, giving "a" while mode is y suggests "b".
      for (const ParamSpec& other : specs) {
        if (&other != &setting && other.onlyWhen && other.onlyWhen->key == controlling &&
            other.applies(*values, specs)) {
          alternatives.push_back(other.key);
        }
      }
      problem(place, "\"" + key + "\" isn't used when \"" + controlling + "\" is " + json(current) + "." +
                         (alternatives.empty() ? std::string(" Leave it out.")
                                               : " Use " + list(alternatives) + " instead."));
      continue;
    }
    if (value.isNull()) continue;
    checkSetting(key, value, setting, place);
  }
}

void DraftChecker::checkSetting(const std::string& key, const Value& value, const ParamSpec& setting,
                                const std::string& place) {
  // Caught before misfit, which would only list the choices; this message also explains how to
  // choose by a value.
  if (setting.kind.kindCase() == ParamKind::Case::choice && holdsReferences(value)) {
    problem(place, "\"" + key + "\" is a choice, so it can't be a value in braces. Write one of " +
                       listedChoices(setting.kind.choices()) + "; to choose by a value, use an \"if\" for each case.");
  } else if (auto what = misfit(setting.kind, value)) {
    problem(place, "\"" + key + "\" should be " + *what + ", not " + json(value) + ".");
  }

  if (const auto pressed = keysPressedHere(setting, value)) {
    const std::string* keys = value.stringPayload();
    note("In " + place + ", " + (keys != nullptr ? "\"" + *keys + "\"" : std::string("the shortcut")) + " presses " +
         *pressed +
         " here: ctrl presses Super and opt presses Alt; cmd is Ctrl.");
  }

  const std::string* text = value.stringPayload();
  // The order matters: calling an empty std::function throws, so appInstalled_ is tested before it
  // is called. An id in braces is only known when the macro runs, so it isn't looked up.
  if (setting.kind.kindCase() != ParamKind::Case::app || text == nullptr || text->empty() ||
      holdsReferences(value) || !appInstalled_ || appInstalled_(*text)) {
    return;
  }
  note("No app with the identifier \"" + *text + "\" is on this computer, so check it's the right one.");
}

}  // namespace brindlet::Authoring
