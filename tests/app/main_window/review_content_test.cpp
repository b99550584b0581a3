// The review of an offered macro, as plain values: its texts, its outline's marks, and the rule
// that every step running code is ticked, step by step, before it can be accepted.
#include <gtest/gtest.h>

#include "app/macro_with.h"
#include "actions/system_items.h"
#include "core/main_window/review_content.h"
#include "templates/macro_building.h"

namespace brindlet {
namespace {

using Review::Line;
using MacroBuilding::step;
using testing::macroWith;

class ReviewContent : public ::testing::Test {
 protected:
  // Builds the review from the fixture's registry and macros. The app name lookup hands back the
  // id itself, so no expected text depends on the apps installed. With the default of one waiting
  // offer, the "From" line carries no count.
  Review::Content reviewOf(PendingImport offer, std::size_t waiting = 1) {
    return Review::content(offer, Review::Context{.registry = registry,
                                                  .macros = macros,
                                                  .globalNames = {},
                                                  .waiting = waiting,
                                                  .appName = [](std::string_view id) { return std::string(id); }});
  }
  // Without a macro to replace, the offer is an addition ("Add …?"); with one it is a change to
  // that macro ("Change …?"), and the review compares the two.
  static PendingImport offerOf(Macro macro, std::optional<Macro> replaces = std::nullopt) {
    return PendingImport{.id = Uuid::random(), .macro = std::move(macro), .source = "Tidy.brindlet",
                         .replaces = std::move(replaces), .proposalID = std::nullopt, .fromAgent = false};
  }
  // Returns a reference into the content passed in, so that content must outlive its use. A
  // missing title throws, which fails the test at once instead of letting it read a section that
  // isn't there.
  static const Review::Section& section(const Review::Content& content, const std::string& title) {
    for (const auto& section : content.sections) {
      if (section.title == title) return section;
    }
    throw std::runtime_error("no section " + title);
  }

  // Step types are looked up here, so a type it doesn't hold, such as "plugin:gone.thing", comes
  // out as unknown in the review.
  Registry registry = SystemItems::withSystem(std::make_shared<const SystemServices>());
  // No test here fills this, so each review is made with no macros of the user's own around it.
  std::vector<Macro> macros;
};

TEST_F(ReviewContent, ANewMacroWithoutRisksIsAllClearAndAcceptedOnReturn) {
  const auto content = reviewOf(offerOf(macroWith("Tidy", {step("wait", "wait1")})));
  EXPECT_EQ(content.title, "Add \u201CTidy\u201D?");
  EXPECT_EQ(content.from, "From Tidy.brindlet");
  EXPECT_TRUE(content.changes.empty());
  EXPECT_FALSE(content.warning);
  EXPECT_EQ(content.allClear, "Nothing in it runs scripts, changes files or contacts the internet.");
  EXPECT_EQ(content.next, "It's added switched off. Look it over in the editor, then turn it on.");
  EXPECT_EQ(content.declineTitle, "Don't Add");
  EXPECT_EQ(content.acceptTitle, "Add, Switched Off");
  EXPECT_TRUE(content.acceptOnReturn);
  EXPECT_TRUE(content.codeSteps.empty());
  // No triggers: the WHEN box says when it runs; no conditions: no ONLY IF box; DO numbered.
  ASSERT_EQ(content.sections.size(), 2u);
  EXPECT_EQ(section(content, "WHEN").emptyText, "Only when you pick it from the tray's menu.");
  EXPECT_TRUE(section(content, "WHEN").lines.empty());
  EXPECT_EQ(section(content, "DO").lines.at(0).number, 1);
  // The place in the queue is added once more than one offer waits: 3 waiting gives "1 of 3
  // waiting".
  EXPECT_EQ(reviewOf(offerOf(macroWith("Tidy", {})), 3).from, "From Tidy.brindlet  \u00B7  1 of 3 waiting");
}

TEST_F(ReviewContent, TwoCodeStepsOfOneNameEachShowTheirOwnScriptAndNeedTheirOwnTick) {
  // Both steps share type and name and differ in script and id, so a review that looked steps up
  // by name would show one script twice and hide the other.
  const Macro offered = macroWith("Twins", {step("shell", "run", {{"script", Value("echo shown")}}),
                                            step("shell", "run", {{"script", Value("rm -rf ~/hidden")}})});
  const auto content = reviewOf(offerOf(offered));
  EXPECT_EQ(content.warning,
            "Read the marked steps before you trust it. A macro someone else made can do anything you can.");
  EXPECT_FALSE(content.allClear);
  const auto& lines = section(content, "DO").lines;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].code, "echo shown");
  EXPECT_EQ(lines[1].code, "rm -rf ~/hidden");
  EXPECT_TRUE(lines[0].needsTick && lines[1].needsTick);
  // The ids come in step order and are what the ticks are matched against.
  EXPECT_EQ(content.codeSteps, (std::vector<Uuid>{offered.actions[0].id, offered.actions[1].id}));

  // The second argument is the set of ticked ids, and the result counts the code steps not in it:
  // none ticked leaves 2, the first ticked leaves 1, both leave 0.
  EXPECT_EQ(Review::unread(content, {}), 2u);
  EXPECT_EQ(Review::unread(content, {offered.actions[0].id}), 1u) << "one tick covers one step only";
  EXPECT_EQ(Review::unread(content, {offered.actions[0].id, offered.actions[1].id}), 0u);
}

TEST_F(ReviewContent, TheTickReminderCountsWhatIsLeft) {
  // With nothing left to tick there is no reminder at all, rather than one that counts zero steps.
  EXPECT_EQ(Review::tickReminder(0), std::nullopt);
  EXPECT_EQ(Review::tickReminder(1), "Tick the step that runs code once you've read it.");
  EXPECT_EQ(Review::tickReminder(3), "Tick each of the 3 steps that run code once you've read it.");
}

TEST_F(ReviewContent, RisksBelowCodeAreMarkedButNeedNoTick) {
  const auto content = reviewOf(offerOf(macroWith("Open", {step("openURL", "url1", {{"url", Value("https://a.org")}})})));
  // The warning and the ticks are separate: reaching the internet is enough for the warning, while
  // codeSteps stays empty because opening a URL runs no code.
  EXPECT_TRUE(content.warning);
  EXPECT_TRUE(content.codeSteps.empty());
  const Line& line = section(content, "DO").lines.at(0);
  // Checked with ASSERT because the next line dereferences the optional.
  ASSERT_TRUE(line.risk);
  EXPECT_EQ(line.risk->level, MacroExchange::Risk::Level::reaches);
  EXPECT_FALSE(line.needsTick);
  EXPECT_FALSE(line.code);
}

TEST_F(ReviewContent, AnEmptyScriptIsTickedWithoutACodeBlock) {
  // The line is copied, not bound by reference: section returns a reference into a temporary
  // content, which is gone at the end of this statement.
  const Line line = section(reviewOf(offerOf(macroWith("Empty", {step("shell", "sh")}))), "DO").lines.at(0);
  // The tick depends on the step being able to run code, not on there being a script to show, so a
  // shell step without parameters still needs one.
  EXPECT_TRUE(line.needsTick);
  EXPECT_FALSE(line.code);
}

TEST_F(ReviewContent, AChangeSaysWhatItRenamesAndCountsWhatChanges) {
  Macro mine = macroWith("Backup", {step("wait", "wait1", {{"seconds", Value(1.0)}}), step("wait", "wait2"),
                                    step("wait", "wait3")});
  // Being switched on and open to agents is what brings the agents warning and the "stays switched
  // on" text below. The last part of the test clears both and expects neither.
  mine.isEnabled = true;
  mine.allowsAgents = true;
  // The offer starts as a copy, so its steps keep the ids of the steps they came from.
  Macro offered = mine;
  offered.name = "Backup Nightly";
  // Removes "wait2" and leaves "wait1" at index 0, so the next line changes the seconds of "wait1"
  // from 1 to 5.
  offered.actions.erase(offered.actions.begin() + 1);
  offered.actions[0].params["seconds"] = Value(5.0);
  auto content = reviewOf(offerOf(offered, mine));
  EXPECT_EQ(content.title, "Change \u201CBackup\u201D?");
  // The rename has a sentence of its own and isn't counted again: the 2 things are the changed
  // "wait1" and the removed "wait2".
  EXPECT_EQ(content.changes, (std::vector<std::string>{"It would be renamed \u201CBackup Nightly\u201D.",
                                                       "2 things would change, marked below."}));
  EXPECT_EQ(content.agentsWarning, "Agents are allowed to run this macro, so one could run it as changed.");
  EXPECT_EQ(content.next, "It stays switched on, so the change takes effect straight away. The version it replaces "
                          "is kept under Earlier versions.");
  EXPECT_EQ(content.declineTitle, "Keep It As It Is");
  EXPECT_EQ(content.acceptTitle, "Make the Change");
  // Accepting on Return, as for the harmless addition above, isn't offered for this change,
  // although its steps are plain waits too.
  EXPECT_FALSE(content.acceptOnReturn);

  // The removed step (listed after the kept ones) has no number; the kept ones are counted
  // without a gap.
  const auto& lines = section(content, "DO").lines;
  ASSERT_EQ(lines.size(), 3u);
  std::vector<std::optional<int>> numbers;
  std::vector<std::string> tags;
  for (const Line& line : lines) {
    numbers.push_back(line.number);
    tags.push_back(Review::tagText(line.change));
  }
  // The lines are "wait1", "wait3" and then the removed "wait2". "wait3" moves up from third to
  // number 2, and the removed step holds an empty optional.
  EXPECT_EQ(numbers, (std::vector<std::optional<int>>{1, 2, std::nullopt}));
  EXPECT_EQ(tags, (std::vector<std::string>{"Changed", "", "Removed"}));
  EXPECT_EQ(lines[2].tint, Theme::ThemeColor::gray);
  // The old value is shown beside a changed step. The length check comes first, so a missing text
  // fails with "none" instead of being dereferenced.
  EXPECT_TRUE(lines[0].was && lines[0].was->starts_with("Was: ")) << lines[0].was.value_or("none");

  Macro same = mine;
  same.isEnabled = false;
  same.allowsAgents = false;
  // Offering a macro as its own replacement gives no differences, and a single sentence says so
  // instead of a count of zero.
  content = reviewOf(offerOf(same, same));
  EXPECT_EQ(content.changes, (std::vector<std::string>{"Nothing it does would change."}));
  EXPECT_FALSE(content.agentsWarning);
  EXPECT_TRUE(content.next.starts_with("It stays switched off. "));
}

TEST_F(ReviewContent, LabelsTitleTheRowAndUnknownTypesSaySo) {
  Step labelled = step("wait", "wait1");
  // The label is trimmed at both ends, line break included, before it becomes the title.
  labelled.label = "  Pause a bit \n";
  Step blank = step("wait", "wait2");
  // A label of nothing but white space counts as no label, so the row gets no caption.
  blank.label = " \n ";
  Macro offered = macroWith("Labels", {labelled, blank, step("plugin:gone.thing", "p1")});
  // The negation must survive even when the type is unknown: "Not: " is put in front of the
  // substitute text.
  offered.conditions = {ConditionConfig{.type = "nothingLikeThis", .negate = true}};
  const auto content = reviewOf(offerOf(offered));
  const auto& lines = section(content, "DO").lines;
  EXPECT_EQ(lines[0].title, "Pause a bit");
  EXPECT_TRUE(lines[0].caption);
  EXPECT_FALSE(lines[1].caption);
  // The raw type is kept in the text, so the reader can tell which one is absent.
  EXPECT_EQ(lines[2].title, "Something this computer doesn't have (plugin:gone.thing)");
  EXPECT_EQ(lines[2].icon, "questionmark.square.dashed");
  EXPECT_EQ(section(content, "ONLY IF").lines.at(0).title, "Not: Something this computer doesn't have (nothingLikeThis)");
}

// A stranger's file may carry megabytes in one text: the review shows each cut as the activity
// log cuts it.
TEST_F(ReviewContent, LongTextsFromTheOfferAreShownCut) {
  // The text is plain ASCII, so its bytes and characters agree and the sizes below can be compared
  // directly.
  const std::string longText(20000, 'x');
  // The expected cut is the first 1000 characters and then an ellipsis, which takes 3 bytes in
  // UTF-8.
  const std::string shown = std::string(1000, 'x') + "\u2026";
  Step labelled = step("wait", "wait1");
  labelled.label = longText;
  Macro offered = macroWith(longText, {step("setVariable", "set1", {{"name", Value("v")}, {"value", Value(longText)}}),
                                       step("shell", "run", {{"script", Value(longText)}}), labelled,
                                       step("shell", "longer", {{"script", Value(longText + std::string(5000, 'y'))}})});
  PendingImport offer = offerOf(offered);
  offer.source = longText;
  const auto content = reviewOf(offer);
  EXPECT_EQ(content.title, "Add \u201C" + shown + "\u201D?");
  EXPECT_EQ(content.from, "From " + shown);
  const auto& lines = section(content, "DO").lines;
  // A summary has words of its own around the value, so its size is bounded rather than matched:
  // 1003 bytes for the cut value leave under 100 for the rest.
  EXPECT_LT(lines[0].summary.size(), 1100u);
  EXPECT_TRUE(lines[0].summary.ends_with("\u2026"));
  EXPECT_EQ(lines[2].title, shown);
  // Code to be ticked is cut much later, and never without saying how much more there is.
  EXPECT_EQ(lines[1].code, longText);
  // Of 25000 characters the first 20000 are shown, so the text names the 5000 left over. The
  // script above is exactly 20000 long and stays whole, with no such note.
  EXPECT_EQ(lines[3].code, longText + "\u2026\n5000 more characters aren't shown here. Read them in the editor before you "
                                      "switch the macro on.");
}

}  // namespace
}  // namespace brindlet
