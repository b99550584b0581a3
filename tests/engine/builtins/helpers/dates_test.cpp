/*
 * Checks how typed dates are read and how dates are written, with now, the zone and the locale
 * fixed so that the results don't depend on the machine. Most tests walk a table of inputs, and
 * expected instants go through utcAt, so a zone mistake shows up as a wrong UTC time. DateParsing
 * turns text into an instant in a zone, and DateFormatting goes the other way but also reads a
 * step's date field. The fixture holds the environment settings for one test. zoneNamed has to run
 * before anything that reads the person's zone, because it sets TZ first and then asks for the
 * current zone.
 */
#include "builtins/helpers/dates.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/base/scoped_environment.h"
#include "engine/builtins/builtin_steps.h"
#include "support/locale_environment.h"

namespace brindlet {
namespace {

using namespace std::chrono_literals;
using testing::ScopedEnvironment;

// Bad text in a table is reported here with the text itself, and the test then goes on with a
// default Timestamp. EXPECT is used because gtest's ASSERT macros return without a value and so
// can't stand in a function that returns one.
Timestamp utcAt(const char* iso) {
  const auto t = parseIso8601(iso);
  EXPECT_TRUE(t.has_value()) << iso;
  return t.value_or(Timestamp{});
}

// The person's clock pinned to one zone and an English locale for each test.
class DatesTest : public ::testing::Test {
 protected:
  // Sets TZ and then reads the zone back, in that order. On a second call in the same test,
  // optional's emplace destroys the earlier setting before making the next, so two settings of TZ
  // never overlap.
  TimeZone zoneNamed(const char* id) {
    tz_.emplace("TZ", id);
    return TimeZone::current();
  }

  // All three variables are handled because POSIX gives LC_ALL priority over LC_TIME, and LC_TIME
  // priority over LANG. A value left in either of the others would hide the English set here.
  ScopedEnvironment lang_{"LANG", "en_US.UTF-8"};
  ScopedEnvironment lcAll_{"LC_ALL", nullptr};
  ScopedEnvironment lcTime_{"LC_TIME", nullptr};
  // Empty until a test picks its zone through zoneNamed. It lives in the fixture, not in that
  // function, so that the setting lasts until the test ends.
  std::optional<ScopedEnvironment> tz_;
};

TEST_F(DatesTest, RelativeWordsGiveMidnightOrATimeOnThatDay) {
  const TimeZone berlin = zoneNamed("Europe/Berlin");
  // The expected times below are worked out for Berlin, so the test stops here if the zone didn't
  // load, instead of failing on row after row.
  ASSERT_EQ(berlin.name(), "Europe/Berlin");
  const Timestamp now = utcAt("2026-11-28T14:20:00Z");  // 15:20 in Berlin
  struct Case {
    const char* text;
    std::optional<Timestamp> expected;
  };
  // Berlin is one hour ahead of UTC in November, so midnight on the 28th is 23:00Z on the 27th,
  // and 9:30 on the 29th is 08:30Z. Letter case, outer white space and repeated "at" make no
  // difference. Hours stop at 23, and anything left over after the time, such as "pm", refuses the
  // whole text.
  const Case cases[] = {
      {"today", utcAt("2026-11-27T23:00:00Z")},
      {"Today", utcAt("2026-11-27T23:00:00Z")},
      {" TODAY\n", utcAt("2026-11-27T23:00:00Z")},
      {"tomorrow", utcAt("2026-11-28T23:00:00Z")},
      {"tomorrow 9:30", utcAt("2026-11-29T08:30:00Z")},
      {"Tomorrow at 9:30", utcAt("2026-11-29T08:30:00Z")},
      {"today at at 9:30", utcAt("2026-11-28T08:30:00Z")},
      {"today\t 17:05", utcAt("2026-11-28T16:05:00Z")},
      {"today at 24:00", std::nullopt},
      {"today 9:30pm", std::nullopt},
      {"todays", std::nullopt},
      // Text after a relative word never reaches the other forms.
      {"today 2026-11-30", std::nullopt},
      {"tomorrow 2026-11-28T14:05:00Z", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DateParsing::parse(c.text, now, berlin), c.expected) << c.text;
}

// Reading is one pass over the text: three megabytes of "at " once took half a minute. The
// bound is far above the few milliseconds it takes, so only a return of that cost fails it.
TEST_F(DatesTest, LongTextsAreReadInOnePass) {
  const TimeZone utc = zoneNamed("UTC");
  // In UTC the typed 9:30 and the expected 09:30Z are the same, which leaves the length of the
  // text as the one thing under test.
  const Timestamp now = utcAt("2026-11-28T14:20:00Z");
  std::string ats;
  for (int i = 0; i < 1'000'000; ++i) ats += "at ";
  // A steady clock can't jump when the system time is adjusted, so the measured span is real.
  const auto start = std::chrono::steady_clock::now();
  // The first text is accepted after the whole run of "at ", and the second is refused only once
  // the run has been passed, so both outcomes are timed.
  EXPECT_EQ(DateParsing::parse("today " + ats + "9:30", now, utc), utcAt("2026-11-28T09:30:00Z"));
  EXPECT_EQ(DateParsing::parse("Today " + ats + "and more", now, utc), std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST_F(DatesTest, ATimeOfDayIsTheWallClockTimeOnDaysTheClocksChange) {
  struct Case {
    const char* zone;
    const char* now;
    const char* text;
    const char* expected;
  };
  // Worked through for Berlin on 29 March: midnight is 23:00Z the day before, and 9.5 hours later
  // is 08:30Z, which clocks there show as 10:30. The wanted 9:30 is at UTC+2, so 07:30Z. The
  // skipped 2:30 is taken at the offset before the change, UTC+1, giving 01:30Z, which shows as
  // 3:30.
  const Case cases[] = {
      // Clocks go forward: midnight + 9.5 hours would be 10:30.
      {"Europe/Berlin", "2026-03-29T10:00:00Z", "today 9:30", "2026-03-29T07:30:00Z"},
      {"Europe/Berlin", "2026-03-28T10:00:00Z", "tomorrow 9:30", "2026-03-29T07:30:00Z"},
      {"America/New_York", "2026-03-08T16:00:00Z", "today 9:30", "2026-03-08T13:30:00Z"},
      // Clocks go back: midnight + 9.5 hours would be 08:30.
      {"Europe/Berlin", "2026-10-25T11:00:00Z", "today 9:30", "2026-10-25T08:30:00Z"},
      {"America/New_York", "2026-10-31T16:00:00Z", "tomorrow at 9:30", "2026-11-01T14:30:00Z"},
      // Midnight itself, and a time the clock skips, which moves on by the gap.
      {"America/New_York", "2026-11-01T17:00:00Z", "today", "2026-11-01T04:00:00Z"},
      {"Europe/Berlin", "2026-03-29T10:00:00Z", "today 2:30", "2026-03-29T01:30:00Z"},
  };
  for (const Case& c : cases) {
    // Rows mix zones, so TZ is set again for each one before its text is read.
    const TimeZone zone = zoneNamed(c.zone);
    EXPECT_EQ(DateParsing::parse(c.text, utcAt(c.now), zone), utcAt(c.expected))
        << c.zone << " " << c.now << " " << c.text;
  }
}

TEST_F(DatesTest, FixedFormsAreReadInTheZoneAndStampsWithTheirOwnOffset) {
  const TimeZone berlin = zoneNamed("Europe/Berlin");
  // No row uses a relative word, so this value shouldn't affect any result; it lies far from most
  // of the dates below so that a mix-up would show.
  const Timestamp now = utcAt("2026-01-01T00:00:00Z");
  struct Case {
    const char* text;
    std::optional<Timestamp> expected;
  };
  // Text without an offset is read in Berlin time for its own date: 9:05 in July is 07:05Z, but
  // 14:05 in November is 13:05Z. An offset is subtracted, so 15:35+01:30 is 14:05Z. It needs
  // seconds before it and a colon inside it. Unlike the relative forms, a dated form allows a
  // single space and a lower-case "at". The year 0226 row equals the stamp for year 1 because both
  // are held at the same earliest instant.
  const Case cases[] = {
      {"2026-11-28", utcAt("2026-11-27T23:00:00Z")},
      {"2026-11-28 14:05", utcAt("2026-11-28T13:05:00Z")},
      {"2026-11-28T14:05", utcAt("2026-11-28T13:05:00Z")},
      {"2026-11-28 14:05:09", utcAt("2026-11-28T13:05:09Z")},
      {"2026-11-28T14:05:09", utcAt("2026-11-28T13:05:09Z")},
      {"2026-11-28 14.05.09", utcAt("2026-11-28T13:05:09Z")},
      {"2026-11-28 at 14.05.00", utcAt("2026-11-28T13:05:00Z")},
      {"2026-7-4 9:05", utcAt("2026-07-04T07:05:00Z")},
      {"2026-11-28T14:05:00Z", utcAt("2026-11-28T14:05:00Z")},
      {"2026-11-28T14:05:00.250Z", utcAt("2026-11-28T14:05:00Z") + 250ms},
      {"2026-11-28T15:35:00+01:30", utcAt("2026-11-28T14:05:00Z")},
      {"2026-11-28T09:05:00-05:00", utcAt("2026-11-28T14:05:00Z")},
      // Held at the clock's ends, where an offset or a fraction would carry them past.
      {"0226-11-28T14:05:00.123456789+01:00", utcAt("0001-01-01T00:00:00Z")},
      {"9999-12-31T23:59:59.5-05:00", utcAt("9999-12-31T23:59:59Z")},
      {"2026-02-30", std::nullopt},
      {"2026-11-28 24:00", std::nullopt},
      {"2026-11-28  14:05", std::nullopt},
      {"2026-11-28 AT 14.05.00", std::nullopt},
      {"28/11/2026", std::nullopt},
      {"26-11-28", std::nullopt},
      {"2026-11-28T14:05Z", std::nullopt},
      {"2026-11-28T14:05:00.Z", std::nullopt},
      {"2026-11-28T14:05:00+0100", std::nullopt},
      {"next friday", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DateParsing::parse(c.text, now, berlin), c.expected) << c.text;
}

TEST_F(DatesTest, AStepsDateIsNowANumberOfSecondsOrATypedDate) {
  const TimeZone zone = zoneNamed("UTC");
  const Timestamp now = utcAt("2026-11-28T14:05:00Z");
  // An empty or blank field means now, so a step whose date was left alone still has one.
  EXPECT_EQ(DateFormatting::date("", now, zone), now);
  EXPECT_EQ(DateFormatting::date(" \n\t", now, zone), now);
  EXPECT_EQ(DateFormatting::date("1795874700", now, zone), utcAt("2026-11-28T14:05:00Z"));
  // The half second sets this result apart from now, which equals the whole-second number above.
  // It also shows that spaces around a number are dropped and fractions are kept.
  EXPECT_EQ(DateFormatting::date(" 1795874700.5 ", now, zone),
            utcAt("2026-11-28T14:05:00Z") + 500ms);
  // Small numbers are refused, not read as seconds. This one would be a day in 1973, and the
  // compact date 20261128 below would land in 1970.
  EXPECT_EQ(DateFormatting::date("100000000", now, zone), std::nullopt);
  EXPECT_EQ(DateFormatting::date("20261128", now, zone), std::nullopt);
  EXPECT_EQ(DateFormatting::date("inf", now, zone), std::nullopt);
  // Far more seconds than a clock can hold must still give a late date and not wrap round to an
  // early one. The check asks for a date after 2200, so it doesn't depend on exactly where the
  // clock ends.
  const auto farFuture = DateFormatting::date("1e300", now, zone);
  // Reading through an empty optional is undefined behaviour, so the test has to stop here if
  // there is no value.
  ASSERT_TRUE(farFuture.has_value());
  EXPECT_GT(*farFuture, utcAt("2200-01-01T00:00:00Z"));
  // Text that isn't a number is read by the same rules as a typed date.
  EXPECT_EQ(DateFormatting::date("tomorrow", now, zone), utcAt("2026-11-29T00:00:00Z"));
}

TEST_F(DatesTest, FixedFormatsWriteAsciiDigitsInAnyLocale) {
  const TimeZone berlin = zoneNamed("Europe/Berlin");
  const Timestamp sample = utcAt("2026-11-28T13:05:00Z");  // 14:05 in Berlin
  struct Case {
    const char* format;
    const char* expected;
  };
  // These formats have one fixed layout, so the texts must be identical for every locale in the
  // loop below.
  const Case cases[] = {
      {"date", "2026-11-28"},
      {"dateTime", "2026-11-28 14:05"},
      {"dayMonthYear", "28/11/2026"},
      {"monthDayYear", "11/28/2026"},
      {"time", "14:05"},
  };
  // Arabic as written in Egypt normally uses its own digits, so ar_EG would expose a formatter
  // that follows the locale. The empty name takes the locale from the environment.
  for (const char* locale : {"en_US", "ar_EG", "de_DE", ""}) {
    for (const Case& c : cases) {
      EXPECT_EQ(DateFormatting::string(sample, c.format, "", berlin, locale), c.expected)
          << c.format << " " << locale;
    }
  }
}

TEST_F(DatesTest, TemplatesAndCustomPatternsFollowTheLocale) {
  const TimeZone utc = zoneNamed("UTC");
  const Timestamp sample = utcAt("2026-11-28T14:05:00Z");
  struct Case {
    const char* format;
    const char* pattern;
    const char* locale;
    const char* expected;
  };
  // The order and punctuation of the parts come from the locale, as the two "long" rows show.
  // U+202F is a narrow no-break space, so an ordinary space before PM would fail the row. A custom
  // pattern loses the blanks around it before use, while its inner spaces stay.
  const Case cases[] = {
      {"short", "", "en_US", "Sat, Nov 28"},
      {"long", "", "en_US", "Saturday, November 28, 2026"},
      {"monthYear", "", "en_US", "November 2026"},
      {"time12", "", "en_US", "2:05\u202FPM"},
      {"long", "", "de_DE", "Samstag, 28. November 2026"},
      {"time12", "", "de_DE", "2:05\u202FPM"},
      {"custom", "  EEEE d MMMM \n", "fr_FR", "samedi 28 novembre"},
      {"custom", "dd/MM/yy", "en_US", "28/11/26"},
      // The person's locale comes from LANG (English here).
      {"long", "", "", "Saturday, November 28, 2026"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateFormatting::string(sample, c.format, c.pattern, utc, c.locale), c.expected)
        << c.format << " " << c.locale;
  }
  // LANG still names English, so German text below means that LC_TIME won. "November 2026" reads
  // the same in both languages, which makes the "short" line the one that tells them apart.
  ScopedEnvironment german("LC_TIME", "de_DE.UTF-8");
  EXPECT_EQ(DateFormatting::string(sample, "monthYear", "", utc, ""), "November 2026");
  EXPECT_EQ(DateFormatting::string(sample, "short", "", utc, ""), "Sa., 28. Nov.");
}

// Whatever the environment holds, dates are drawn: a malformed locale name counts as the POSIX
// locale, in every variable that can name it.
TEST_F(DatesTest, AMalformedLocaleNameDrawsAsPosix) {
  const TimeZone utc = zoneNamed("UTC");
  const Timestamp sample = utcAt("2026-11-28T14:05:00Z");
  // Leaves out the locale argument, so each call follows whatever the environment holds at that
  // moment. The same function can then draw both the POSIX texts and those for a malformed name.
  const auto drawn = [&] {
    std::vector<std::string> texts;
    for (const char* format : {"short", "long", "monthYear", "time12"}) {
      texts.push_back(DateFormatting::string(sample, format, "", utc));
    }
    // "B" asks for the part of the day and "zzzz" for the zone's full name. Both are words from
    // locale data, as are the weekday and the month.
    for (const char* pattern : {"B", "zzzz", "EEEE d MMMM"}) {
      texts.push_back(DateFormatting::string(sample, "custom", pattern, utc));
    }
    return texts;
  };
  std::vector<std::string> posix;
  {
    // The inner block ends this setting before the loop starts, so the baseline and the malformed
    // names are never in force together.
    testing::ScopedLocale c({"C"});
    posix = drawn();
  }
  // Fixes one baseline text outright. Without it, a formatter that drew nothing in every case
  // would still match itself below.
  EXPECT_EQ(posix[1], "Saturday, November 28, 2026");
  for (const char* name : {"en_US@calendar=", "en@=", "de_DE.UTF-8@", "@", ".UTF-8", "de@collation=phonebook"}) {
    // The name is tried alone and then beside a German setting. If a malformed name were skipped
    // instead of counting as POSIX, the German one would take over and the texts would differ.
    for (const testing::LocaleVariables& variables :
         {testing::LocaleVariables{name}, testing::LocaleVariables{"de_DE.UTF-8", name},
          testing::LocaleVariables{"de_DE.UTF-8", nullptr, "LC_TIME", name}}) {
      testing::ScopedLocale locale(variables);
      EXPECT_EQ(drawn(), posix) << name;
    }
  }
}

TEST_F(DatesTest, AScriptModifierKeepsItsScript) {
  const TimeZone utc = zoneNamed("UTC");
  const Timestamp sample = utcAt("2026-11-28T14:05:00Z");
  // The two languages default to opposite scripts: plain Serbian gives Cyrillic and plain Uzbek
  // gives Latin. Each modifier therefore has to change the result, and dropping it would fail one
  // row for each language. The escaped months are the Cyrillic spellings.
  const struct {
    const char* name;
    const char* month;
  } cases[] = {
      {"sr_RS.UTF-8@latin", "novembar"},
      {"sr_RS.UTF-8", "\u043D\u043E\u0432\u0435\u043C\u0431\u0430\u0440"},
      {"uz_UZ.UTF-8@cyrillic", "\u043D\u043E\u044F\u0431\u0440"},
      {"uz_UZ.UTF-8", "Noyabr"},
  };
  for (const auto& c : cases) {
    testing::ScopedLocale locale({c.name});
    // "LLLL" is the month's name standing alone, which many languages spell differently from the
    // form used beside a day number.
    EXPECT_EQ(DateFormatting::string(sample, "custom", "LLLL", utc), c.month) << c.name;
  }
}

TEST_F(DatesTest, ChoicesShowTheSampleDateInEachFormat) {
  // This zone is 14 hours ahead of UTC. A sample fixed at 14:05 UTC but drawn in the person's zone
  // would show 04:05 on the 29th. The returned zone isn't needed, just the setting.
  zoneNamed("Pacific/Kiritimati");  // the sample shows 14:05 whatever the person's zone
  const std::vector<Choice> expected = {
      {"date", "2026-11-28"},         {"dateTime", "2026-11-28 14:05"},
      {"dayMonthYear", "28/11/2026"}, {"monthDayYear", "11/28/2026"},
      {"short", "Sat, Nov 28"},       {"long", "Saturday, November 28, 2026"},
      {"monthYear", "November 2026"}, {"time", "14:05"},
      {"time12", "2:05\u202FPM"},     {"custom", "A pattern of your own"},
  };
  // Comparing vectors fixes the order of the choices as well as their texts.
  EXPECT_EQ(DateFormatting::choices(), expected);
  // Index 5 is "long", so this line depends on the order checked above. The locale argument
  // changes the labels.
  EXPECT_EQ(DateFormatting::choices("de_DE")[5].label, "Samstag, 28. November 2026");
}

TEST_F(DatesTest, UnknownFormatsAndEmptyPatternsFail) {
  const TimeZone utc = zoneNamed("UTC");
  // The default Timestamp is enough, since the refusal depends on the format and the pattern and
  // not on the date.
  const auto failure = [&](const char* format, const char* pattern) {
    return testing::failureOf([&] { DateFormatting::string(Timestamp{}, format, pattern, utc, "en_US"); });
  };
  // The pattern is trimmed before it is checked, so blanks count as no pattern.
  EXPECT_EQ(failure("custom", " \n "), "Give the pattern to write the date in, such as dd/MM/yy");
  // Format names are matched with their letter case, so "Date" is unknown although "date" exists.
  // The pattern given with the empty name below doesn't make it custom.
  EXPECT_EQ(failure("Date", ""),
            "\u201C"
            "Date\u201D isn't one of the formats");
  EXPECT_EQ(failure("", "yyyy"), "\u201C\u201D isn't one of the formats");
}

TEST_F(DatesTest, FieldsSplitTheWallClockTime) {
  const TimeZone berlin = zoneNamed("Europe/Berlin");
  const Value::Dict expected{
      {"date", "2026-03-05"}, {"time", "07:09"}, {"start", "2026-03-05 07:09"}};
  // Seconds are cut off, not rounded: 06:09:59Z gives 07:09 in Berlin, not 07:10.
  EXPECT_EQ(DateParsing::fields(utcAt("2026-03-05T06:09:59Z"), berlin), expected);
  const Value::Dict summer{
      {"date", "2026-07-01"}, {"time", "00:30"}, {"start", "2026-07-01 00:30"}};
  // At UTC+2, 22:30Z on 30 June is already 00:30 on 1 July, so the date must be taken after the
  // shift to local time.
  EXPECT_EQ(DateParsing::fields(utcAt("2026-06-30T22:30:00Z"), berlin), summer);
}

}  // namespace
}  // namespace brindlet
