// Pill text both ways: raw text to literal runs and pills, back to raw text over any range, and
// positions between the two forms in UTF-16 units.
#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <string>
#include <vector>

#include "core/fields/pill_text.h"

namespace brindlet {
namespace {

using PillText::Segment;

// Knows trigger.name and step1.text; anything else is not recognised.
ReferenceDisplay describe(const std::string& token) {
  // The token arrives bare, without its braces or the spaces inside them.
  if (token == "trigger.name") return {"Name", VariableOption::Kind::trigger};
  if (token == "step1.text") return {"Ask › Text", VariableOption::Kind::step};
  // The missing kind is what makes a pill unrecognised: other.thing below gets the label
  // "other.thing ?", the tint "unknown" and the flag false.
  return {token, std::nullopt};
}

std::vector<Segment> segments(const QString& raw) { return PillText::segments(raw, describe); }

// A literal run leaves the pill empty, while a pill segment leaves the literal empty.
Segment text(const QString& literal) { return {literal}; }
Segment name() { return {{}, PillText::Pill{"trigger.name", "Name", "trigger", true}}; }
Segment askText() { return {{}, PillText::Pill{"step1.text", "Ask › Text", "step", true}}; }

TEST(PillText, RawTextBecomesRunsAndPills) {
  struct Case {
    QString raw;
    std::vector<Segment> shown;
  };
  // Spaces and tabs inside the braces are dropped. A backslash keeps a reference as text,
  // backslash included, and that text joins what follows into one run. Malformed tokens such as
  // 1x, a..b or an empty pair also stay in a single run.
  const std::vector<Case> cases{
      {"", {}},
      {"{{trigger.name}}", {name()}},
      {"Hi {{trigger.name}}!", {text("Hi "), name(), text("!")}},
      {"{{trigger.name}}{{step1.text}}", {name(), askText()}},
      {"{{ trigger.name\t}} x", {name(), text(" x")}},
      {"\\{{trigger.name}} {{step1.text}}", {text("\\{{trigger.name}} "), askText()}},
      {"{{1x}} {{a..b}} {{a b}} {{}}", {text("{{1x}} {{a..b}} {{a b}} {{}}")}},
      {"a\u00A0{{trigger.name}}\r\nb\u0301 \U0001F600", {text("a\u00A0"), name(), text("\r\nb\u0301 \U0001F600")}},
      {"{{other.thing}}", {{{}, PillText::Pill{"other.thing", "other.thing ?", "unknown", false}}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(segments(c.raw), c.shown) << c.raw.toStdString();
  }
  // Each pill shows as one object character, U+FFFC, so it takes up one position however long its
  // reference is.
  EXPECT_EQ(PillText::displayed(segments("a{{trigger.name}}b")), QString("a\uFFFCb"));
}

TEST(PillText, RawTextComesBackWholeAndNormalised) {
  // Text that holds no well-formed reference, and a null string too, must come back unit for unit,
  // with its line endings and combining marks as they were.
  for (const QString& raw : {QString("Hi {{trigger.name}}!"), QString("{{trigger.name}}{{step1.text}}"),
                             QString("\\{{trigger.name}} and {{x.y}}"), QString("a\u00A0b\r\nc\re\u0301\U0001F469\u200D\U0001F4BB"),
                             QString("{{1x}} {{}} }} {{"), QString()}) {
    EXPECT_EQ(PillText::raw(segments(raw)), raw) << raw.toStdString();
  }
  // A pill keeps its token but not the spacing around it, so this is the one change the round trip
  // makes.
  EXPECT_EQ(PillText::raw(segments("{{ trigger.name }}")), QString("{{trigger.name}}"));
  EXPECT_EQ(PillText::raw({text("a\uFFFCb"), name()}), QString("a\uFFFCb{{trigger.name}}"))
      << "an object character the person wrote is text";
}

// Every UTF-16 unit of literal text comes back as written, wherever it stands: a byte-order
// mark at the start or after a pill, an object character (which never joins the text around
// it into a reference), a lone surrogate; and positions agree both ways around them.
TEST(PillText, LiteralTextKeepsEveryUnit) {
  // Together these halves form U+1F600; alone each is an invalid unit that a conversion through
  // UTF-8 would lose.
  const QChar high(char16_t(0xD83D)), low(char16_t(0xDE00));
  // The number is how many pills the text holds. It catches an object character being taken into a
  // token, as in the third case.
  const std::vector<std::pair<QString, int>> cases{
      {QString::fromUtf16(u"\uFEFF"), 0},
      {QString::fromUtf16(u"\uFEFF{{trigger.name}}\uFEFFx\uFEFF"), 1},
      {QString::fromUtf16(u"{{ a\uFFFC }}"), 0},
      {QString::fromUtf16(u"\uFFFC{{trigger.name}}\uFFFC"), 1},
      {QString(high) + "{{trigger.name}}" + low, 1},
      {QString(low) + high + "a" + QString(high) + QString(low) + QString(high), 0},
      {"{{trigger.name}}" + QString(high), 1},
  };
  for (const auto& [raw, pills] : cases) {
    const std::vector<Segment> shown = segments(raw);
    EXPECT_EQ(PillText::raw(shown), raw) << raw.size();
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](const Segment& s) { return s.pill.has_value(); }), pills);
    // The check runs from display to raw and back. The other direction can't be exact, because
    // every raw offset inside a reference falls on the same pill.
    for (qsizetype display = 0; display <= PillText::displayLength(shown); ++display) {
      EXPECT_EQ(PillText::displayIndex(shown, PillText::rawOffset(shown, display)), display) << display;
    }
  }
}

TEST(PillText, ARangeGivesTheRawTextOfWhatItCovers) {
  // "é" as e and a combining accent, then a pill, then an emoji (two UTF-16 units), then a pill.
  const std::vector<Segment> shown = segments("e\u0301{{trigger.name}}\U0001F600{{step1.text}}");
  // The units are e at 0, the accent at 1, a pill at 2, the emoji at 3 and 4, and a pill at 5.
  ASSERT_EQ(PillText::displayLength(shown), 6);
  struct Case {
    qsizetype from, to;
    QString raw;
  };
  // Ends outside the text are clamped, so 100 acts as 6 and -5 as 0, and a start past the end
  // gives nothing. Position 1 may split the e from its accent.
  for (const Case& c : {Case{0, 1, "e"}, Case{1, 3, "\u0301{{trigger.name}}"}, Case{2, 3, "{{trigger.name}}"},
                        Case{3, 5, "\U0001F600"}, Case{5, 6, "{{step1.text}}"}, Case{3, 100, "\U0001F600{{step1.text}}"},
                        Case{3, 3, ""}, Case{-5, 1, "e"}, Case{6, 2, ""}}) {
    EXPECT_EQ(PillText::raw(shown, c.from, c.to), c.raw) << c.from << ".." << c.to;
  }
}

TEST(PillText, PositionsMapBetweenTheTwoForms) {
  const std::vector<Segment> pillThenLetter = segments("{{trigger.name}}x");
  // This is 16 units: offsets 0 to 15 show before the pill, 16 right after it and 17 after the x.
  const qsizetype pillLength = QString("{{trigger.name}}").size();
  struct Case {
    qsizetype rawOffset, display;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{pillLength - 1, 0}, Case{pillLength, 1}, Case{pillLength + 1, 2},
                        Case{pillLength + 9, 2}, Case{-3, 0}}) {
    EXPECT_EQ(PillText::displayIndex(pillThenLetter, c.rawOffset), c.display) << c.rawOffset;
  }
  // With no segments the only position is 0, whatever the offset.
  EXPECT_EQ(PillText::displayIndex({}, 5), 0);

  const std::vector<Segment> mixed = segments("\U0001F600{{trigger.name}}{{step1.text}}e\u0301");
  for (qsizetype display = 0; display <= PillText::displayLength(mixed); ++display) {
    EXPECT_EQ(PillText::displayIndex(mixed, PillText::rawOffset(mixed, display)), display) << display;
  }
  // Display position 3 lies after the emoji's two units and the first pill, so the raw offset is 2
  // + 16 = 18.
  EXPECT_EQ(PillText::rawOffset(mixed, 3), 2 + pillLength);
  EXPECT_EQ(PillText::rawOffset(mixed, 99), PillText::raw(mixed).size());
}

TEST(PillText, FindsReferencesTypedButNotYetPills) {
  EXPECT_TRUE(PillText::hasUnconvertedReference({name(), text("a {{step1.text}}")}));
  // No describe function is passed here, so the syntax alone decides and an unknown token counts
  // too.
  EXPECT_TRUE(PillText::hasUnconvertedReference({text("{{ nowhere.at.all }}")}));
  for (const QString& literal : {QString("\\{{trigger.name}}"), QString("{{1x}} {{a b}}"), QString("{{"), QString("plain")}) {
    // The finished pill beside each literal must not count as a reference still to convert.
    EXPECT_FALSE(PillText::hasUnconvertedReference({text(literal), name()})) << literal.toStdString();
  }
}

TEST(PillText, ASingleLinePasteTurnsEachLineBreakIntoASpace) {
  const QString text("a\nb\r\nc\u2028d\u0085e\vf\u00A0g");
  // The carriage return and the line feed each become a space, hence the two spaces before c. The
  // no-break space is no line break and stays.
  EXPECT_EQ(PillText::pasted(text, true), QString("a b  c d e f\u00A0g"));
  EXPECT_EQ(PillText::pasted(text, false), text);
}

TEST(PillText, TintFollowsTheKind) {
  EXPECT_EQ(PillText::tintKey(VariableOption::Kind::global), QString("global"));
  EXPECT_EQ(PillText::tintKey(std::nullopt), QString("unknown"));
  const PillText::Pill known = PillText::pill("x.y", {"Y", VariableOption::Kind::input});
  EXPECT_EQ(known, (PillText::Pill{"x.y", "Y", "input", true}));
  // The raw form is rebuilt from the token, not from the label Y.
  EXPECT_EQ(known.raw(), QString("{{x.y}}"));
}

}  // namespace
}  // namespace brindlet
