/*
 * Turns the environment's locale variables into an ICU locale for one category of work.
 * personLocale picks the name in force on each call; when it differs from the one kept for this
 * thread and category, icuId rewrites it as an ICU id and decided builds the locale from that. A
 * name icuId rejects, or a locale ICU marks bogus, falls back to posixLocale. dateLocale bypasses
 * the environment when it is given an id, but shares that fallback.
 */
#include "text/locale.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "text/ascii.h"
#include "text/text.h"

namespace brindlet::text {

namespace {

const char* variableOf(LocaleCategory category) {
  switch (category) {
    case LocaleCategory::collation: return "LC_COLLATE";
    case LocaleCategory::characters: return "LC_CTYPE";
    case LocaleCategory::time: return "LC_TIME";
    case LocaleCategory::numbers: return "LC_NUMERIC";
    case LocaleCategory::money: return "LC_MONETARY";
  }
  return "LANG";
}

// The name in force for the category; an empty variable counts as unset.
const char* chosenName(LocaleCategory category) {
  for (const char* variable : {"LC_ALL", variableOf(category), "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return value;
  }
  return "";
}

bool isAsciiLetters(std::string_view s) { return std::all_of(s.begin(), s.end(), isAsciiLetter); }
bool isAsciiDigits(std::string_view s) { return std::all_of(s.begin(), s.end(), isAsciiDigit); }
bool isAsciiAlphanumerics(std::string_view s) { return std::all_of(s.begin(), s.end(), isAsciiAlphanumeric); }

// What a POSIX modifier adds to the ICU id: a script, or a variant; other modifiers
// ("@euro") say nothing ICU needs.
struct Modifier {
  std::string_view name;
  std::string_view script;
  std::string_view variant;
};
constexpr std::array modifiers{
    Modifier{"latin", "Latn", ""},      Modifier{"cyrillic", "Cyrl", ""},
    Modifier{"devanagari", "Deva", ""}, Modifier{"iqtelif", "Latn", ""},
    Modifier{"valencia", "", "VALENCIA"},
};

// The ICU id of a POSIX locale name "ll[_TT][.codeset][@modifier]", or nothing for the C and
// POSIX locales and for every name that is not of that form.
std::optional<std::string> icuId(std::string_view name) {
  std::string_view modifier;
  if (const auto at = name.find('@'); at != std::string_view::npos) {
    modifier = name.substr(at + 1);
    name = name.substr(0, at);
    if (modifier.empty() || !isAsciiAlphanumerics(modifier)) return std::nullopt;
  }
  // The codeset is dropped: "sr_RS.UTF-8@latin" leaves "sr_RS" here, with "latin" already in
  // modifier.
  if (const auto dot = name.find('.'); dot != std::string_view::npos) name = name.substr(0, dot);
  std::string_view language = name.substr(0, name.find('_'));
  std::string_view territory;
  if (language.size() < name.size()) territory = name.substr(language.size() + 1);
  // The length test also turns away "C", "POSIX" and the empty name that chosenName gives when no
  // variable is set.
  if (language.size() < 2 || language.size() > 3 || !isAsciiLetters(language)) return std::nullopt;
  // Comparing sizes, rather than testing territory for emptiness, makes "de_" fail here instead of
  // passing as plain "de".
  if (language.size() < name.size() &&
      !((territory.size() == 2 && isAsciiLetters(territory)) || (territory.size() == 3 && isAsciiDigits(territory)))) {
    return std::nullopt;
  }
  std::string id = lowercased(language);
  const std::string lowerModifier = lowercased(modifier);
  const auto known = std::find_if(modifiers.begin(), modifiers.end(),
                                  [&](const Modifier& m) { return m.name == lowerModifier; });
  // ICU wants the script between language and territory, so "sr_RS@latin" becomes "sr_Latn_RS".
  if (known != modifiers.end() && !known->script.empty()) (id += '_') += known->script;
  if (!territory.empty()) (id += '_') += uppercased(territory);
  if (known != modifiers.end() && !known->variant.empty()) {
    // A variant without a territory needs the territory's place left empty: "ca@valencia" gives
    // "ca__VALENCIA", "ca_ES@valencia" gives "ca_ES_VALENCIA".
    if (territory.empty()) id += '_';
    (id += '_') += known->variant;
  }
  return id;
}

icu::Locale posixLocale(LocaleCategory category) {
  const bool rootRules = category == LocaleCategory::collation || category == LocaleCategory::characters;
  return rootRules ? icu::Locale::getRoot() : icu::Locale("en_US_POSIX");
}

icu::Locale decided(LocaleCategory category, const std::string& name) {
  const auto id = icuId(name);
  if (!id) return posixLocale(category);
  icu::Locale locale(id->c_str());
  return locale.isBogus() ? posixLocale(category) : locale;
}

}  // namespace

const icu::Locale& personLocale(LocaleCategory category) {
  // Kept per thread and per category, and decided again only when the environment changes.
  struct Decision {
    bool made = false;
    std::string name;
    icu::Locale locale;
  };
  // One slot for each LocaleCategory, indexed by its value; a sixth category needs a larger array,
  // or at() throws.
  thread_local std::array<Decision, 5> decisions;
  Decision& decision = decisions.at(static_cast<std::size_t>(category));
  const char* name = chosenName(category);
  // A new slot's empty name equals the "" of an environment with nothing set, so without made the
  // default-constructed locale would be returned undecided.
  if (!decision.made || decision.name != name) {
    decision.name = name;
    decision.locale = decided(category, decision.name);
    decision.made = true;
  }
  // The reference points into this thread's slot, which a later call for the same category may
  // overwrite; copy the locale to keep it longer.
  return decision.locale;
}

icu::Locale dateLocale(std::string_view id) {
  if (id.empty()) return personLocale(LocaleCategory::time);
  icu::Locale locale(std::string(id).c_str());
  return locale.isBogus() ? posixLocale(LocaleCategory::time) : locale;
}

}  // namespace brindlet::text
