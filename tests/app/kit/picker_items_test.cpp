// The item picker's rules and list: what matches a query, the order of the headings, and the
// rows the list shows.
#include "core/kit/picker_items.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>

#include "app/core_application.h"
#include "core/kit/item_picker_model.h"

namespace brindlet {
namespace {

std::vector<PickerItem> pickerItems() {
  return {
      {.id = "shell", .name = "Run Shell Script", .summary = "Runs a script", .category = "Scripts"},
      {.id = "openApp", .name = "Open App", .summary = "Opens an app", .category = "Apps"},
      {.id = "slack", .name = "Post Message", .summary = "Sends to a channel", .category = "Slack"},
      {.id = "if", .name = "If", .summary = "Runs steps when", .category = "Flow"},
      {.id = "note", .name = "Note", .summary = "Café notes", .category = ""},
      {.id = "hotkey", .name = "Hotkey", .summary = "A key is pressed", .category = "You"},
      {.id = "apps2", .name = "Quit App", .summary = "Quits", .category = "apps"},
  };
}

std::vector<std::string> shownIDs(const std::vector<const PickerItem*>& shown) {
  std::vector<std::string> result;
  for (const PickerItem* item : shown) result.push_back(item->id);
  return result;
}

TEST(PickerItems, MatchesNameSummaryOrCategoryIgnoringCaseAndOuterSpaces) {
  const auto items = pickerItems();
  const struct {
    const char* query;
    std::vector<std::string> ids;
  } cases[] = {
      {"", {"shell", "openApp", "slack", "if", "note", "hotkey", "apps2"}},
      {" \t ", {"shell", "openApp", "slack", "if", "note", "hotkey", "apps2"}},
      {"  APP ", {"openApp", "apps2"}},
      {"runs", {"shell", "if"}},
      {"slack", {"slack"}},
      {"CAFÉ", {"note"}},
      {"cafe", {}},
      {"open app\n", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(shownIDs(PickerItems::filtered(items, c.query)), c.ids) << c.query;
}

TEST(PickerItems, OrdersHeadingsEmptyFirstThenKnownThenTheRest) {
  const auto items = pickerItems();
  EXPECT_EQ(PickerItems::categories(PickerItems::filtered(items, "")),
            (std::vector<std::string>{"", "Apps", "Flow", "Scripts", "You", "Slack", "apps"}));
  // A heading whose items all fail to match disappears.
  EXPECT_EQ(PickerItems::categories(PickerItems::filtered(items, "runs")), (std::vector<std::string>{"Flow", "Scripts"}));
}

// What "write" finds in the catalogue: a date step whose summary says "Write", listed by the
// items' order before the file step named for it.
std::vector<PickerItem> writingItems() {
  return {
      {.id = "formatDate", .name = "Format Date", .summary = "Write a date the way you want it", .category = "Variables"},
      {.id = "note", .name = "Note", .summary = "Write yourself a note", .category = ""},
      {.id = "writeFile", .name = "Write File", .summary = "Write or append text", .category = "Apps"},
      {.id = "log", .name = "Append to Log", .summary = "Writes a line", .category = "Variables"},
      {.id = "setVariable", .name = "Write Variable", .summary = "Sets a value", .category = "Variables"},
      {.id = "script", .name = "Run Script", .summary = "Runs", .category = "Write Tools"},
  };
}

// Each section as "heading: ids".
std::vector<std::string> listing(const std::vector<PickerItems::Section>& sections) {
  std::vector<std::string> result;
  for (const auto& section : sections) {
    std::string line = section.heading + ":";
    for (const PickerItem* item : section.items) line += " " + item->id;
    result.push_back(line);
  }
  return result;
}

TEST(PickerItems, ListsItemsWhoseNamesMatchBeforeOtherMatches) {
  const auto items = writingItems();
  const struct {
    const char* query;
    std::vector<std::string> sections;
  } cases[] = {
      // Headings with a name that matches first, and in each the names that match first.
      {"write", {"Apps: writeFile", "Variables: setVariable formatDate log", ": note", "Write Tools: script"}},
      // Every name matches an empty query: the given order under the usual headings.
      {"", {": note", "Apps: writeFile", "Variables: formatDate log setVariable", "Write Tools: script"}},
      // Only summaries match: the usual order.
      {"a note", {": note"}},
      {"writes", {"Variables: log"}},
      {"date", {"Variables: formatDate"}},
      {"zzz", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(listing(PickerItems::listed(items, c.query)), c.sections) << c.query;
  // Outer blanks and case don't change the order.
  EXPECT_EQ(listing(PickerItems::listed(items, " WRITE\t")), listing(PickerItems::listed(items, "write")));
}

TEST(ItemPickerModel, ListsHeadingsThenTheirRowsAndPicksTheFirstRowShown) {
  testing::ensureCoreApplication();
  ItemPickerModel model(pickerItems());
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
  const auto shown = [&] {
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
      const QModelIndex index = model.index(row);
      rows << (index.data(ItemPickerModel::HeadingRole).toBool() ? "# " : "") + index.data().toString();
    }
    return rows;
  };
  model.setQuery(QStringLiteral("runs"));
  EXPECT_EQ(shown(), QStringList({"# Flow", "If", "# Scripts", "Run Shell Script"}));
  // Return picks the first entry on screen, whatever the items' order.
  EXPECT_EQ(model.firstMatch(), "if");
  EXPECT_EQ(model.firstMatchRow(), model.index(1));
  ItemPickerModel writing(writingItems());
  writing.setQuery(QStringLiteral("write"));
  EXPECT_EQ(writing.firstMatch(), "writeFile");
  EXPECT_EQ(writing.firstMatchRow().data(ItemPickerModel::IdRole).toString(), QStringLiteral("writeFile"));
  model.setQuery(QStringLiteral("note"));
  EXPECT_EQ(shown(), QStringList({"Note"}));
  model.setQuery(QStringLiteral("zzz"));
  EXPECT_TRUE(model.nothingMatches());
  EXPECT_EQ(model.firstMatch(), std::nullopt);
  EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
}  // namespace brindlet
