// The quick-run palette's list: ranking by name, the selection's bounds, the sentence without
// rows, and where the palette goes on a screen.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <set>
#include <string>
#include <vector>

#include "core/extras/quick_run_model.h"
#include "core/theme/theme_rules.h"

namespace brindlet {
namespace {

// Sets nothing but the name. RowsFollowTheRuns finds its row by id, so it relies on each Macro
// starting out with an id of its own.
std::vector<Macro> named(const std::vector<std::string>& names) {
  std::vector<Macro> macros;
  for (const std::string& name : names) {
    Macro macro;
    macro.name = name;
    macros.push_back(macro);
  }
  return macros;
}

// Reads the names through the model's default data role, as a view would, so a macro without a
// name comes back as the text its row shows and not as an empty string.
std::vector<std::string> rowNames(const QuickRunModel& model) {
  std::vector<std::string> names;
  for (int row = 0; row < model.rowCount(); ++row) names.push_back(model.index(row).data().toString().toStdString());
  return names;
}

TEST(QuickRunRanking, RanksNamesByHowWellTheQueryMatches) {
  const auto macros = named({"Disk Space Check", "Say Hello", "Dark Mode", "Send Daily Summary", "hello world"});
  struct Case {
    std::string query;
    std::vector<std::size_t> expected;
  };
  // Expected values are indexes into macros, best match first. For "dsc" only "Disk Space Check"
  // has a d, then an s, then a c. For "dm" both "Dark Mode" and "Send Daily Summary" have the
  // letters in order, and the shorter one leads.
  const std::vector<Case> cases{
      {"", {0, 1, 2, 3, 4}},       // every macro, in the list's order
      {"   ", {0, 1, 2, 3, 4}},    // spaces only: the same
      {"hello", {4, 1}},           // at the start of the name beats the start of a later word
      {"HELLO", {4, 1}},           // capitals don't matter
      {"dsc", {0}},                // every typed character, in order
      {"dm", {2, 3}},              // equal kinds of match: the shorter name first
      {"xyz", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(QuickRun::ranked(macros, c.query), c.expected) << c.query;
}

TEST(QuickRunRanking, PlacesThePaletteCentredAcrossWithItsCentre62PercentUp) {
  // Across: (1000 - 560) / 2 = 220. Down: the centre lies 38% from the top, at 380, and half the
  // palette's height less gives 200. On the second screen the offsets are added: 1920 + 360 = 2280
  // across, and 30 + 377.72 - 180 = 227.72 down, which rounds to 228 where cutting off would give
  // 227.
  EXPECT_EQ(QuickRun::placement(QRect(0, 0, 1000, 1000), QSize(560, 360)), QPoint(220, 200));
  // A second screen to the right, under a top panel 30 high.
  EXPECT_EQ(QuickRun::placement(QRect(1920, 30, 1280, 994), QSize(560, 360)), QPoint(2280, 228));
}

class QuickRunList : public ::testing::Test {
 protected:
  // Declared before the model, whose callback reads it, so that it is still there for as long as
  // the model is.
  std::set<std::string> running;
  QuickRunModel model{[this](const Uuid& id) { return running.contains(id.string()); }};
  // Watches the model through every test of this fixture and ends the run when the model breaks
  // the rules of Qt's item models, such as wrong row counts or signals. Declared last, it goes
  // before the model it watches.
  QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(QuickRunList, TheArrowsStopAtTheEndsAndTypingSelectsTheFirstRowAgain) {
  auto macros = named({"Alpha", "Beta", "", "Gamma"});
  // A disabled macro keeps its place in the list; its row only reports that it is off and turns
  // gray.
  macros[1].isEnabled = false;
  model.setMacros(macros, Registry());
  EXPECT_EQ(rowNames(model), (std::vector<std::string>{"Alpha", "Beta", "Untitled", "Gamma"}));
  EXPECT_FALSE(model.index(1).data(QuickRunModel::EnabledRole).toBool());
  EXPECT_EQ(model.index(1).data(QuickRunModel::TintRole).toInt(), static_cast<int>(Theme::ThemeColor::gray));
  model.selectPrevious();
  EXPECT_EQ(model.selected(), 0);
  // Five presses over four rows: the selection goes from 0 to 3 and stays there instead of
  // wrapping round to the top.
  for (int press = 0; press < 5; ++press) model.selectNext();
  EXPECT_EQ(model.selected(), 3);
  EXPECT_EQ(model.selectedMacro(), macros[3].id);
  EXPECT_TRUE(model.index(3).data(QuickRunModel::SelectedRole).toBool());
  // Three rows remain, so the old selection of 3 would point past the end if typing didn't set it
  // back to 0.
  model.setQuery(QStringLiteral("a"));
  EXPECT_EQ(model.selected(), 0);
  EXPECT_EQ(rowNames(model), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  // The list changing under an open palette keeps the selection where it is.
  model.selectNext();
  // The query "a" still applies and both names match it, so row 1 still exists. Unlike setQuery,
  // setMacros doesn't send the selection back to the top.
  model.setMacros(named({"Alpha", "Beta"}), Registry());
  EXPECT_EQ(model.selected(), 1);
}

TEST_F(QuickRunList, WithoutRowsNothingIsSelectedAndItSaysWhy) {
  // With no macros at all, the message says so even though a query is typed; the query is blamed
  // only when there are macros to search.
  model.setQuery(QStringLiteral("x"));
  EXPECT_EQ(model.emptyMessage(), QStringLiteral("No macros yet."));
  model.selectNext();
  // The selection reads 0 even without rows, so it can't tell whether anything is selected;
  // selectedMacro() can.
  EXPECT_EQ(model.selected(), 0);
  EXPECT_EQ(model.selectedMacro(), std::nullopt);
  model.setMacros(named({"Alpha"}), Registry());
  model.setQuery(QStringLiteral(" zz "));
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.emptyMessage(), QStringLiteral("No macro matches \u201C zz \u201D."));
  EXPECT_EQ(model.selectedMacro(), std::nullopt);
}

TEST_F(QuickRunList, RowsFollowTheRuns) {
  const auto macros = named({"Alpha", "Beta"});
  model.setMacros(macros, Registry());
  EXPECT_FALSE(model.index(1).data(QuickRunModel::RunningRole).toBool());
  // The model asks the callback for the running state, and runsChanged only names the macros to
  // look at again, so the set is changed first.
  running.insert(macros[1].id.string());
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  // The second id belongs to no row and must pass without a signal of its own.
  model.runsChanged({macros[1].id, Uuid::random()});
  EXPECT_TRUE(model.index(1).data(QuickRunModel::RunningRole).toBool());
  // Only the row of the macro whose runs changed.
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 1);
}

TEST_F(QuickRunList, AnEditInPlaceUpdatesItsRowAndARenameOrANewMacroRanksAgain) {
  auto macros = named({"Alpha", "Beta", "Gamma"});
  model.setMacros(macros, Registry());
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  // Both spies start after setMacros, so its own signals aren't counted.
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
  auto edited = macros;
  edited[1].isEnabled = false;
  // Each diff runs from the list the model holds to the new one. A change that leaves names and
  // membership alone reports its one row and resets nothing.
  model.follow(edited, MacroListDiff::between(macros, edited));
  EXPECT_EQ(reset.size(), 0);
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 1);
  EXPECT_FALSE(model.index(1).data(QuickRunModel::EnabledRole).toBool());

  auto renamed = edited;
  renamed[2].name = "Zeta";
  model.follow(renamed, MacroListDiff::between(edited, renamed));
  EXPECT_EQ(rowNames(model), (std::vector<std::string>{"Alpha", "Beta", "Zeta"}));
  auto longer = renamed;
  longer.push_back(named({"Delta"})[0]);
  model.follow(longer, MacroListDiff::between(renamed, longer));
  EXPECT_EQ(rowNames(model), (std::vector<std::string>{"Alpha", "Beta", "Zeta", "Delta"}));
  // One reset for the rename and one for the added macro; the edit in place gave none.
  EXPECT_EQ(reset.size(), 2);
}

}  // namespace
}  // namespace brindlet
