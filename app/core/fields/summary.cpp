/*
 * Turns settings into one line of text and later cuts that line into runs for drawing. The `text`
 * overload that takes the variables wraps them in a callback and calls the other, which walks the
 * specs in order and asks `settingPhrase` for the words of each value. Most kinds go on to
 * `generalPhrase`, which puts each reference between a pair from `marks`. `styled` and `plain`
 * find the same marks in the finished string, so that table is what writing and reading have to
 * agree on.
 */
#include "core/fields/summary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "catalogue/hotkey.h"
#include "core/fields/reference_token.h"
#include "model/template.h"
#include "text/text.h"

namespace brindlet::Summary {

namespace {

struct MarkPair {
  std::string_view open;
  std::string_view close;
  Tint tint;
};

// U+E000 and U+E001, U+E002 and U+E003.
constexpr std::array<MarkPair, 2> marks{{{"\uE000", "\uE001", Tint::trigger}, {"\uE002", "\uE003", Tint::value}}};

constexpr std::string_view separator = "  \u00B7  ";
constexpr std::string_view noBreakSpace = "\u00A0";
constexpr std::size_t mostParts = 3;

// The line breaks a first line ends at: LF, VT, FF, CR (so CR LF too), NEL, LS and PS.
constexpr std::array<std::string_view, 7> lineBreaks{"\n", "\v", "\f", "\r", "\u0085", "\u2028", "\u2029"};

// Cuts at whichever break comes first and drops leading breaks one at a time: "\r\nabc" loses CR,
// then LF, and gives "abc". A line of spaces counts as non-empty here, so "  \nabc" gives the two
// spaces, which `generalPhrase` then trims to nothing. The result is a view into the text passed
// in.
std::string_view firstNonEmptyLine(std::string_view text) {
  while (!text.empty()) {
    std::size_t end = text.size();
    std::size_t breakLength = 0;
    for (std::string_view lineBreak : lineBreaks) {
      const std::size_t at = text.find(lineBreak);
      // A break that isn't found gives npos, the largest value, so it never passes this test.
      if (at < end) {
        end = at;
        breakLength = lineBreak.size();
      }
    }
    if (end > 0) return text.substr(0, end);
    text.remove_prefix(breakLength);
  }
  return {};
}

const MarkPair& pairFor(const std::optional<VariableOption::Kind>& kind) {
  return !kind || *kind == VariableOption::Kind::trigger ? marks[0] : marks[1];
}

// Gives the first line of the value, with references made readable, set into the setting's phrase.
// With the phrase "for {} s" the value "5" becomes "for 5 s"; a phrase without "{}" is shown
// alone, as long as the value isn't blank.
std::optional<std::string> generalPhrase(const Value& value, const ParamSpec& setting, const Describe& describe) {
  std::string shown;
  for (const auto& [raw, path] : Template::pieces(firstNonEmptyLine(value.stringValue()))) {
    if (!path) {
      shown += raw;
      continue;
    }
    const ReferenceDisplay display = describe(referenceToken(*path));
    const MarkPair& pair = pairFor(display.kind);
    shown += std::string(pair.open) + display.text + std::string(pair.close);
  }
  const std::string trimmed(text::trimmedSpacesAndTabs(shown));
  // The marks are not spaces or tabs, so a reference keeps the part from being blank even if its
  // display text is empty.
  if (trimmed.empty()) return std::nullopt;
  if (setting.phrase.empty()) return trimmed;
  std::string part;
  std::string_view phrase = setting.phrase;
  for (std::size_t at = phrase.find("{}"); at != std::string_view::npos; at = phrase.find("{}")) {
    part += std::string(phrase.substr(0, at)) + trimmed;
    // The search goes on only in what is left of the phrase, so a "{}" inside the value itself is
    // not filled in again.
    phrase.remove_prefix(at + 2);
  }
  return part + std::string(phrase);
}

// Shows the label of the stored choice. A value that matches none of the choices gives no part, so
// it takes up none of the places in the line.
std::optional<std::string> choicePart(const Value& value, const ParamSpec& setting) {
  const std::string current = value.stringValue();
  for (const Choice& choice : setting.kind.choices()) {
    if (choice.value == current) return choice.label;
  }
  return std::nullopt;
}

std::optional<std::string> appPart(const Value& value, const ParamSpec& setting, const AppName& appName) {
  const std::string id = value.stringValue();
  if (!id.empty()) return appName(id);
  // With no app chosen, the placeholder is shown only if it says that any app will do: "Any app"
  // appears, "Choose an app" does not.
  if (text::lowercased(setting.placeholder).starts_with("any")) return setting.placeholder;
  return std::nullopt;
}

std::optional<std::string> macroPart(const Value& value, const std::vector<Macro>& macros) {
  const std::string id = value.stringValue();
  for (const Macro& macro : macros) {
    if (macro.id.string() == id) return macro.name;
  }
  return std::nullopt;
}

// Picks the wording by the setting's kind. Nothing means the setting is left out and the next one
// may take its place.
std::optional<std::string> settingPhrase(const Value& value, const ParamSpec& setting, const std::vector<Macro>& macros,
                                const Describe& describe, const AppName& appName) {
  using Case = ParamKind::Case;
  switch (setting.kind.kindCase()) {
    case Case::choice:
      return choicePart(value, setting);
    case Case::boolean:
      return std::nullopt;
    case Case::number:
      if (setting.key == "timeout") return std::nullopt;
      return generalPhrase(value, setting, describe);
    case Case::app:
      return appPart(value, setting, appName);
    case Case::weekdays: {
      std::string days = weekdays(value);
      return days.empty() ? std::nullopt : std::optional(std::move(days));
    }
    case Case::hotkey: {
      const std::optional<Hotkey> hotkey = Hotkey::fromValue(value);
      // Unlike the other kinds, a hotkey that can't be read still yields a part, so the line says
      // that it is unset.
      return hotkey ? hotkey->shown() : "No shortcut set";
    }
    case Case::macro:
      return macroPart(value, macros);
    // These kinds are named instead of covered by a default, so that a compiler's switch warning
    // can point out a kind added later.
    case Case::device:
    case Case::text:
    case Case::multiline:
    case Case::code:
    case Case::file:
    case Case::time:
    case Case::coordinates:
    case Case::variableName:
    case Case::paymentAccount:
      break;
  }
  return generalPhrase(value, setting, describe);
}

bool isMark(std::string_view character) {
  return std::any_of(marks.begin(), marks.end(),
                     [&](const MarkPair& pair) { return character == pair.open || character == pair.close; });
}

}  // namespace

std::string text(const Value::Dict& params, const std::vector<ParamSpec>& specs, const std::vector<Macro>& macros,
                 const std::vector<VariableOption>& variables, const AppName& appName) {
  // The callback holds the variables by reference, which is enough because it is used only until
  // this call returns.
  return text(
      params, specs, macros,
      [&variables](std::string_view reference) { return ReferenceDisplay::describe(reference, variables); }, appName);
}

std::string text(const Value::Dict& params, const std::vector<ParamSpec>& specs, const std::vector<Macro>& macros,
                 const Describe& describe, const AppName& appName) {
  std::vector<std::string> parts;
  for (const ParamSpec& setting : specs) {
    // Counts the parts made, not the settings looked at: settings that don't apply or have nothing
    // to show are passed over without using up a place.
    if (parts.size() == mostParts) break;
    if (!setting.applies(params, specs)) continue;
    const auto stored = params.find(setting.key);
    const Value& value = stored != params.end() ? stored->second : setting.defaultValue;
    if (std::optional<std::string> shown = settingPhrase(value, setting, macros, describe, appName)) {
      parts.push_back(std::move(*shown));
    }
  }
  std::string line;
  for (const std::string& shown : parts) line += (line.empty() ? "" : std::string(separator)) + shown;
  return line;
}

// Days are numbered from 1 for Sunday to 7 for Saturday. Elements that aren't numbers or fall
// outside that range are skipped, fractions are cut off (2.9 counts as 2), and a day listed twice
// is shown twice.
std::string weekdays(const Value& value) {
  std::vector<int> days;
  for (const Value& element : value.asList()) {
    double number = 0;
    try {
      number = element.asNumber();
    } catch (const std::exception&) {
      continue;
    }
    // Converting a double that doesn't fit into the integer is undefined, so NaN, infinities and
    // anything near 2^63 (about 9.22e18) are dropped before the cast.
    if (!std::isfinite(number) || std::fabs(number) >= 9.2e18) continue;
    const auto day = static_cast<std::int64_t>(std::trunc(number));
    if (day >= 1 && day <= 7) days.push_back(static_cast<int>(day));
  }
  // Shifts the week to start on Monday: 2 gives 0, 7 gives 5 and 1 gives 6, so the days 1, 2, 7
  // are sorted as 2, 7, 1.
  std::stable_sort(days.begin(), days.end(), [](int a, int b) { return (a + 5) % 7 < (b + 5) % 7; });
  static constexpr std::array<std::string_view, 7> names{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::string shown;
  for (int day : days) shown += (shown.empty() ? "" : " ") + std::string(names[static_cast<std::size_t>(day - 1)]);
  return shown;
}

std::vector<Run> styled(std::string_view line) {
  std::vector<Run> runs;
  while (true) {
    const MarkPair* pair = nullptr;
    std::size_t open = std::string_view::npos;
    for (const MarkPair& candidate : marks) {
      const std::size_t at = line.find(candidate.open);
      if (at < open) {
        open = at;
        pair = &candidate;
      }
    }
    if (!pair) break;
    const std::size_t close = line.find(pair->close, open + pair->open.size());
    // With no matching close, everything from here on becomes a single untinted run, its marks
    // removed by `plain`.
    if (close == std::string_view::npos) break;
    if (open > 0) runs.push_back({std::string(line.substr(0, open)), std::nullopt});
    const std::string_view inside = line.substr(open + pair->open.size(), close - open - pair->open.size());
    runs.push_back({std::string(noBreakSpace) + std::string(inside) + std::string(noBreakSpace), pair->tint});
    line.remove_prefix(close + pair->close.size());
  }
  std::string rest = plain(line);
  if (!rest.empty()) runs.push_back({std::move(rest), std::nullopt});
  return runs;
}

std::string plain(std::string_view line) {
  std::string kept;
  // Each mark is three bytes in UTF-8 (EE 80 80 to EE 80 83); no other character contains them.
  for (std::size_t at = 0; at < line.size();) {
    // Other characters are copied byte by byte, which keeps longer UTF-8 sequences whole because a
    // mark can't begin in the middle of one.
    if (line.size() - at >= 3 && isMark(line.substr(at, 3))) {
      at += 3;
    } else {
      kept.push_back(line[at++]);
    }
  }
  return kept;
}

}  // namespace brindlet::Summary
