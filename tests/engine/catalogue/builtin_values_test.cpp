/*
 * Checks the values that macros can read without setting them: the clock's, the macro's and the
 * computer's. Fixed instants go through nowValues with a chosen zone and locale, so the results
 * don't depend on when the tests run. The computer's own values differ by machine and are checked
 * for shape or against computerName, while the parsing of the pretty host name is tested on
 * literal text.
 */
#include "catalogue/builtin_values.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "model/computer_names.h"

namespace brindlet {
namespace {

using namespace std::chrono;

// Builds the instant by calendar arithmetic, with no time zone involved, so expected local times
// can be worked out from it by adding the zone's offset.
Timestamp utc(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  return sys_days(year(y) / mo / d) + hours(h) + minutes(mi) + seconds(s);
}

TEST(BuiltinValues, RootsAndTheirDescriptions) {
  EXPECT_EQ(BuiltinValues::roots, (std::array<std::string_view, 3>{"now", "macro", "mac"}));
  ASSERT_EQ(BuiltinValues::now().size(), 11u);
  std::vector<std::string> keys;
  for (const auto& value : BuiltinValues::now()) keys.push_back(value.key);
  // The order matters as well as the names: the next check picks stamp by its index, 9.
  EXPECT_EQ(keys, (std::vector<std::string>{"date", "time", "year", "month", "day", "monthName", "weekday",
                                            "hour", "minute", "stamp", "iso"}));
  EXPECT_EQ(BuiltinValues::now()[9].example(), "2026-11-28 14.05.33");
  EXPECT_EQ(BuiltinValues::macro()[0].label, "Name of this macro");
  EXPECT_EQ(BuiltinValues::mac()[0].sample, "studio-desktop");
  // These compare addresses, so now() and specs() must hand out the same list and not a copy.
  EXPECT_EQ(BuiltinValues::specs("now"), &BuiltinValues::now());
  EXPECT_EQ(BuiltinValues::specs("mac"), &BuiltinValues::mac());
  // Root names are case-sensitive, and an unknown one gives null.
  EXPECT_EQ(BuiltinValues::specs("Now"), nullptr);
  EXPECT_EQ(BuiltinValues::specs("trigger"), nullptr);
}

TEST(BuiltinValues, NowValuesAreTextsOnTheZonesClock) {
  // Month, day, hour, minute and second all have one digit here, so a missing leading zero would
  // show in the expected texts.
  const Timestamp instant = utc(2026, 3, 5, 9, 7, 3);
  Value::Dict values = BuiltinValues::nowValues(instant, TimeZone::utc());
  EXPECT_EQ(values, (Value::Dict{{"date", "2026-03-05"},
                                 {"time", "09:07"},
                                 {"year", "2026"},
                                 {"month", "03"},
                                 {"day", "05"},
                                 {"monthName", "March"},
                                 {"weekday", "Thursday"},
                                 {"hour", "09"},
                                 {"minute", "07"},
                                 {"stamp", "2026-03-05 09.07.03"},
                                 {"iso", "2026-03-05T09:07:03Z"}}));
}

TEST(BuiltinValues, ZoneAndLocaleChangeOnlyWhatTheyShould) {
  // 21:30 UTC is 22:30 in Berlin, an hour ahead in early March, and 06:30 the next day in Tokyo,
  // nine hours ahead. The second zone thus moves the date and weekday as well as the hour.
  const Timestamp evening = utc(2026, 3, 5, 21, 30, 0);
  Value::Dict berlin = BuiltinValues::nowValues(evening, *TimeZone::named("Europe/Berlin"), "de_DE");
  EXPECT_EQ(berlin.at("hour"), Value("22")) << "a 24-hour clock in every locale";
  EXPECT_EQ(berlin.at("monthName"), Value("M\u00E4rz"));
  EXPECT_EQ(berlin.at("weekday"), Value("Donnerstag"));
  EXPECT_EQ(berlin.at("iso"), Value("2026-03-05T22:30:00+01:00"));
  Value::Dict english = BuiltinValues::nowValues(evening, *TimeZone::named("Europe/Berlin"), "en_US");
  // Everything but monthName and weekday must be the same in both locales.
  for (const char* numeric : {"date", "time", "year", "month", "day", "hour", "minute", "stamp", "iso"}) {
    EXPECT_EQ(english.at(numeric), berlin.at(numeric)) << numeric;
  }

  // No locale is passed, so the weekday's language comes from the environment, which has to be
  // English for Friday to match.
  Value::Dict tokyo = BuiltinValues::nowValues(evening, *TimeZone::named("Asia/Tokyo"));
  EXPECT_EQ(tokyo.at("date"), Value("2026-03-06"));
  EXPECT_EQ(tokyo.at("weekday"), Value("Friday"));
  EXPECT_EQ(tokyo.at("iso"), Value("2026-03-06T06:30:00+09:00"));

  // Mexico City stopped moving its clocks in late 2022: the system's rules know it.
  Value::Dict mexico =
      BuiltinValues::nowValues(utc(2026, 7, 1, 12, 0, 0), *TimeZone::named("America/Mexico_City"));
  // 12:00 UTC less six hours is 06:00. Rules that still had summer time would give 07:00 and
  // -05:00.
  EXPECT_EQ(mexico.at("iso"), Value("2026-07-01T06:00:00-06:00"));
}

TEST(BuiltinValues, NamesFollowThePersonsLocale) {
  // Copied into a string because setenv may overwrite the storage that getenv points to.
  const std::string saved = std::getenv("LANG");
  setenv("LANG", "fr_FR.UTF-8", 1);
  Value::Dict french = BuiltinValues::nowValues(utc(2026, 11, 28, 14, 5, 33), TimeZone::utc());
  // Put back before the checks, so later tests see the language they started with.
  setenv("LANG", saved.c_str(), 1);
  EXPECT_EQ(french.at("monthName"), Value("novembre"));
  EXPECT_EQ(french.at("weekday"), Value("samedi"));
  EXPECT_EQ(french.at("time"), Value("14:05"));
}

TEST(BuiltinValues, MacValuesAndStandIns) {
  Value::Dict values = BuiltinValues::macValues();
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values.at("name"), Value(computerName()));
  EXPECT_FALSE(values.at("user").stringValue().empty());
  // On Unix systems an account's full name field can carry further details after commas; the user
  // value must not include them.
  EXPECT_EQ(values.at("user").stringValue().find(','), std::string::npos);
  EXPECT_EQ(BuiltinValues::macStandIns(),
            (Value::Dict{{"name", "\u2039Computer name\u203A"}, {"user", "\u2039Your name\u203A"}}));
}

TEST(ComputerNames, PrettyHostnameFromMachineInfo) {
  EXPECT_EQ(prettyHostname("PRETTY_HOSTNAME=\"Ada's Laptop\"\nCHASSIS=laptop\n"), "Ada's Laptop");
  // The key may be indented and on any line, and single quotes keep the double quotes inside them.
  EXPECT_EQ(prettyHostname("CHASSIS=desktop\n  PRETTY_HOSTNAME='Say \"hi\"'\n"), "Say \"hi\"");
  EXPECT_EQ(prettyHostname("PRETTY_HOSTNAME=\"A \\\"B\\\" \\\\ C\""), "A \"B\" \\ C");
  EXPECT_EQ(prettyHostname("PRETTY_HOSTNAME=Plain\\ Name"), "Plain Name");
  // An empty name counts as none, so a caller can tell it needs another source.
  EXPECT_EQ(prettyHostname("PRETTY_HOSTNAME=\"\""), std::nullopt);
  // Neither a commented line nor HOSTNAME, whose name is only the tail of the key, may match.
  EXPECT_EQ(prettyHostname("# PRETTY_HOSTNAME=commented\nHOSTNAME=x"), std::nullopt);
  EXPECT_EQ(prettyHostname(""), std::nullopt);
  // E9 alone is not valid UTF-8 and is replaced, so the result is still valid text.
  EXPECT_EQ(prettyHostname("PRETTY_HOSTNAME=Caf\xE9"), "Caf\uFFFD") << "a Latin-1 name";
  EXPECT_FALSE(computerName().empty());
}

}  // namespace
}  // namespace brindlet
