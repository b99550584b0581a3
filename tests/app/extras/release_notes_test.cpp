// An update's notes as points: HTML lists and paragraphs, plain-text bullets with nesting and
// carried-on lines, and what is left as it stands.
#include <gtest/gtest.h>

#include "core/extras/release_notes.h"

namespace brindlet {
namespace {

using ReleaseNotes::Point;
using ReleaseNotes::points;

// The name becomes part of the test's name, which allows no spaces or punctuation. A missing text
// or format is nullopt, and the flag in each expected point tells whether it is nested.
struct NotesCase {
  const char* name;
  std::optional<std::string_view> text;
  std::optional<std::string_view> format;
  std::vector<Point> expected;
};

class Notes : public ::testing::TestWithParam<NotesCase> {};

TEST_P(Notes, BecomeThesePoints) {
  EXPECT_EQ(points(GetParam().text, GetParam().format), GetParam().expected);
}

// Only the exact format "html" converts markup; otherwise tags stay as text. Tags go before
// entities are decoded, and decoding happens once, so "&amp;lt;" ends as "&lt;" and a decoded
// "<b>" survives. Only lower-case li tags start points: "<LI>One<LI>Two" becomes "OneTwo". Lines
// that don't start a bullet join the point before them with a space, which is also how a lone dash
// gives "One -". White space before a bullet, a tab or a no-break space included, makes it nested.
INSTANTIATE_TEST_SUITE_P(
    ReleaseNotes, Notes,
    ::testing::Values(
        NotesCase{"absent", std::nullopt, "html", {}},
        NotesCase{"plainBullets",
                  "- Start macros when a file changes.\n- Easier permissions:\n"
                  "  - One screen lists everything your macros need.\n- A long note that carries on\n"
                  "  onto a second line.",
                  "plain-text",
                  {{"Start macros when a file changes.", false},
                   {"Easier permissions:", false},
                   {"One screen lists everything your macros need.", true},
                   {"A long note that carries on onto a second line.", false}}},
        NotesCase{"htmlList", "<ul>\n<li>Faster &amp; smaller</li>\n<li class=\"x\">Fewer clicks</li></ul>", "html",
                  {{"Faster & smaller", false}, {"Fewer clicks", false}}},
        NotesCase{"htmlParagraphBeforeList", "<p>This release:</p><ul><li>One</li><li>Two</li></ul>", "html",
                  {{"This release:", false}, {"One", false}, {"Two", false}}},
        NotesCase{"prose", "<h2>Hello</h2><p>First line<br>second line</p>", "html",
                  {{"Hello First line second line", false}}},
        NotesCase{"htmlAsPlainText", "<ul>\n<li>One</li>\n</ul>", "plain-text",
                  {{"<ul> <li>One</li> </ul>", false}}},
        NotesCase{"htmlInCapitalsIsNotConverted", "<li>One</li>", "HTML", {{"<li>One</li>", false}}},
        NotesCase{"capitalTagsOnlyGo", "<UL><LI>One<LI>Two</UL>", "html", {{"OneTwo", false}}},
        NotesCase{"entitiesAfterTags", "<li>&lt;b&gt;bold&lt;/b&gt; &amp;lt; &quot;q&quot; &#39;s&#39; &nbsp;</li>",
                  "html", {{"<b>bold</b> &lt; \"q\" 's' &nbsp;", false}}},
        NotesCase{"tagsGoInTurn", "x<>y <li>One</li><h3>Two</h3><p>a &amp;lt; b</p>", "html",
                  {{"x<>y", false}, {"One Two a &lt; b", false}}},
        NotesCase{"anOpenTagBeforeAnItem", "<a <li>One</li>two", "html", {{"<a", false}, {"One two", false}}},
        NotesCase{"loneDashCarriesOn", "- One\n-\n* Two", std::nullopt, {{"One -", false}, {"Two", false}}},
        NotesCase{"tabNests", "\t- Nested\n- Top", std::nullopt, {{"Nested", true}, {"Top", false}}},
        NotesCase{"otherBreaksAndBlankLines", "- One\r\n\r\n- Two\u2028- Three\r  \f- Four", std::nullopt,
                  {{"One", false}, {"Two", false}, {"Three", false}, {"Four", false}}},
        NotesCase{"unicodeSpacesTrimmed", "\u00A0- Wide\u2003", std::nullopt, {{"Wide", true}}}),
    [](const ::testing::TestParamInfo<NotesCase>& info) { return std::string(info.param.name); });

// Markup left open takes as long as its length and never ends the program: the time limit
// of a regular expression is not there to be reached.
TEST(ReleaseNotesAtLength, OpenMarkupStaysText) {
  // Nothing closes these brackets, so there is no tag to remove and the whole text must come back
  // as a single point.
  const std::string open(16000, '<');
  EXPECT_EQ(points(open, "html"), (std::vector<Point>{{open, false}}));
  // The one ">" at the end closes the whole run, which goes as a single tag and leaves only the
  // "x".
  EXPECT_EQ(points("x" + open + ">", "html"), (std::vector<Point>{{"x", false}}));
  const std::string items = [] {
    std::string text;
    // Each piece looks like the start of a list item but is never closed, so it stays text and
    // only its entity is decoded.
    for (int i = 0; i < 8000; ++i) text += "<li&amp;";
    return text;
  }();
  // "<li&amp;" shrinks to the four characters "<li&", so 8000 pieces leave 32000 characters, all
  // in the first point.
  EXPECT_EQ(points(items, "html").front().text.size(), 8000u * 4);
}

}  // namespace
}  // namespace brindlet
