// A card's texts: the header's second line, what assistive technology hears, the run words.
#include "core/kit/card_text.h"

#include <gtest/gtest.h>

namespace brindlet {
namespace {

using CardText::LineKind;

// The order depends on the card being open. Closed, an issue wins even over a run error; open,
// issues are passed over and the run error, the run note or the summary is shown. The count leaves
// out the issue that is named, so two issues give "No app (and 1 more)" and one gives no addition.
TEST(CardText, SecondLinePrefersIssuesWhileClosedThenRunResultsThenTheSummary) {
  const struct {
    const char* what;
    CardText::Facts card;
    CardText::Line line;
  } cases[] = {
      {"two issues, closed", {.subtitle = "s", .issues = {"No app", "No key"}}, {LineKind::issue, "No app (and 1 more)"}},
      {"one issue, closed", {.issues = {"No app"}, .runError = "e"}, {LineKind::issue, "No app"}},
      {"issues, open: the run error", {.issues = {"No app"}, .runError = "Timed out", .expanded = true},
       {LineKind::runError, "Timed out"}},
      {"issues, open: the summary", {.subtitle = "Every day", .issues = {"a", "b"}, .expanded = true},
       {LineKind::summary, "Every day"}},
      {"a run note", {.subtitle = "s", .runNote = "Skipped"}, {LineKind::runNote, "Skipped"}},
      {"nothing to say", {}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(CardText::secondLine(c.card), c.line) << c.what;
}

// The value always ends in the open state, which stands alone when there is nothing else to say.
// The texts differ from the second line: an issue or error gets an introduction, and further
// issues aren't counted, so "Too long" and "x" give "Needs attention: Too long, collapsed".
TEST(CardText, SpeaksTheSummaryAndTheOpenState) {
  const struct {
    CardText::Facts card;
    const char* name;
    const char* value;
  } cases[] = {
      {{.title = "Open App"}, "Open App", "collapsed"},
      {{.title = "Open App", .note = "disabled", .runError = "No such app", .expanded = true},
       "Open App, disabled", "Last run failed: No such app, expanded"},
      {{.title = "Wait", .subtitle = "5 seconds", .issues = {"Too long", "x"}}, "Wait",
       "Needs attention: Too long, collapsed"},
      {{.title = "Wait", .subtitle = "5 seconds", .runNote = "Would wait"}, "Wait", "Would wait, collapsed"},
      {{.title = "Wait", .subtitle = "5 seconds", .expanded = true}, "Wait", "5 seconds, expanded"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CardText::accessibleName(c.card), c.name);
    EXPECT_EQ(CardText::accessibleValue(c.card), c.value);
  }
  EXPECT_EQ(CardText::lastRunLabel(RunStatus::held), "Last run: didn't run");
  EXPECT_EQ(CardText::lastRunLabel(RunStatus::cancelled), "Last run: stopped");
}

}  // namespace
}  // namespace brindlet
