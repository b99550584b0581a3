// The sidebar's list model over the application object: sections and rows follow edits, moves,
// deletions, timers and the search without a reset, a changed macro's row changes in place,
// and a selection finds its row.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <set>

#include "app/app_fixture.h"
#include "core/main_window/sidebar_model.h"
#include "support/named_macro.h"

namespace brindlet {
namespace {

using testing::AppFixture;

using testing::named;

// The list as "Heading: row, row | Heading: …".
std::string listText(const SidebarModel& list) {
  // Walks the two levels of the model, sections at the root and rows beneath them. A section
  // without rows still prints its heading, which is how the tests tell an empty section from an
  // absent one.
  std::string text;
  for (int s = 0; s < list.rowCount(); ++s) {
    const QModelIndex section = list.index(s, 0);
    text += (text.empty() ? "" : " | ") + section.data().toString().toStdString() + ":";
    for (int r = 0; r < list.rowCount(section); ++r) text += " " + list.index(r, 0, section).data().toString().toStdString();
  }
  return text;
}

class SidebarList : public AppFixture {
 protected:
  // The macros are saved before the start, so the application object begins with them and the list
  // is filled when it is built.
  AppModel& startWith(const std::vector<Macro>& macros) {
    saveInOrder(macros);
    return start();
  }
};

TEST_F(SidebarList, FollowsEditsAndTheSearchWithoutAReset) {
  const Macro mail = named("Mail digest");
  const Macro backup = named("Backup", "Work");
  const Macro lights = named("Lights");
  AppModel& app = startWith({mail, backup, lights});
  SidebarModel list(app);
  // Checks the model's consistency at each change it signals, and ends the test program at the
  // first breach. It must be attached before the edits.
  QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
  // Counted over the whole test and read at its end. A reset would make a view lose its selection
  // and its open sections.
  QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
  EXPECT_EQ(listText(list), "Macros: Mail digest Lights | Work: Backup | Tools: Activity Global Variables");

  // Taken before the rename, so that reading it afterwards shows the same row with new text rather
  // than a row removed and put in again.
  const QPersistentModelIndex lightsRow = list.indexOf({.kind = SidebarItem::Kind::macro, .macro = lights.id});
  QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
  app.update(lights.id, [](Macro& m) { m.name = "Lamps"; });
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(lightsRow.data().toString(), "Lamps");

  // "Home" had no macros until now, so this both takes a row out of one section and adds a new
  // section between two others.
  app.update(mail.id, [](Macro& m) { m.folder = "Home"; });
  EXPECT_EQ(listText(list), "Macros: Lamps | Home: Mail digest | Work: Backup | Tools: Activity Global Variables");
  // The moved macro lands ahead of "Backup" in its new folder. "Macros" is now empty but keeps its
  // heading.
  app.move(lights.id, std::string("Work"));
  EXPECT_EQ(listText(list), "Macros: | Home: Mail digest | Work: Lamps Backup | Tools: Activity Global Variables");

  // The query is trimmed and matched without regard to case. "Home" has no match and drops out,
  // while "Macros" and "Tools" stay whatever the search finds.
  list.setQuery("  lamp ");
  EXPECT_FALSE(list.reordering());
  EXPECT_EQ(listText(list), "Macros: | Work: Lamps | Tools: Activity Global Variables");
  app.update(lights.id, [](Macro& m) { m.name = "Lights"; });
  EXPECT_EQ(listText(list), "Macros: | Tools: Activity Global Variables") << "a rename is searched again";
  app.update(lights.id, [](Macro& m) { m.name = "Lamps"; });
  EXPECT_EQ(listText(list), "Macros: | Work: Lamps | Tools: Activity Global Variables");
  list.setQuery("");
  EXPECT_EQ(listText(list), "Macros: | Home: Mail digest | Work: Lamps Backup | Tools: Activity Global Variables");

  // This was the last macro in "Home", so its section goes with it.
  app.deleteMacro(mail.id);
  EXPECT_EQ(listText(list), "Macros: | Work: Lamps Backup | Tools: Activity Global Variables");
  // The copy stays in the original's folder and directly follows it.
  app.duplicate(backup.id);
  EXPECT_EQ(listText(list), "Macros: | Work: Lamps Backup Backup Copy | Tools: Activity Global Variables");
  EXPECT_EQ(resets.count(), 0);
}

TEST_F(SidebarList, ARunChangesOnlyItsMacrosRowAndTheActivityEntry) {
  const Macro mail = named("Mail digest");
  const Macro backup = named("Backup", "Work");
  const Macro lights = named("Lights");
  AppModel& app = startWith({mail, backup, lights});
  SidebarModel list(app);
  // Attached after the list is built, so it counts just the signals that the run causes.
  QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
  RunRecord failed;
  failed.id = Uuid::random();
  failed.macroID = backup.id;
  failed.startedAt = now;
  failed.endedAt = now;
  failed.status = RunStatus::failed;
  app.record(failed);
  publishRuns();
  // A set, because neither the order of the signals nor a row signalled twice matters here.
  std::set<std::string> rows;
  for (const QList<QVariant>& signal : changed) {
    const auto first = signal.at(0).value<QModelIndex>();
    // Both corners are the same index, so a signal covers one row. Without this check a wide range
    // could touch other rows and the set below wouldn't show it.
    EXPECT_EQ(first, signal.at(1).value<QModelIndex>());
    rows.insert(first.data().toString().toStdString());
  }
  EXPECT_EQ(rows, (std::set<std::string>{"Backup", "Activity"}));
  EXPECT_EQ(list.failedRuns(), 1);
}

TEST_F(SidebarList, SelectionsAndTheirRows) {
  const Macro a = named("A", "Work");
  AppModel& app = startWith({a});
  SidebarModel list(app);
  const QModelIndex row = list.indexOf({.kind = SidebarItem::Kind::macro, .macro = a.id});
  ASSERT_TRUE(row.isValid());
  EXPECT_EQ(list.sectionFolder(row.parent()), "Work");
  EXPECT_EQ(list.item(row), (SidebarItem{.kind = SidebarItem::Kind::macro, .macro = a.id}));
  const QModelIndex activity = list.indexOf({.kind = SidebarItem::Kind::activity, .macro = {}});
  EXPECT_EQ(activity.data().toString(), "Activity");
  EXPECT_EQ(list.item(activity)->kind, SidebarItem::Kind::activity);
  // A section heading stands for no item and can't be selected, so a selection can't land on one.
  EXPECT_FALSE(list.item(row.parent()));
  EXPECT_FALSE(list.flags(row.parent()) & Qt::ItemIsSelectable);
  // An id that no macro has gives an invalid index, which callers must check for before using the
  // row.
  EXPECT_FALSE(list.indexOf({.kind = SidebarItem::Kind::macro, .macro = Uuid::random()}).isValid());
  // A macro hidden by the search has no row.
  list.setQuery("zzz");
  EXPECT_FALSE(list.indexOf({.kind = SidebarItem::Kind::macro, .macro = a.id}).isValid());
}

}  // namespace
}  // namespace brindlet
