// The global variables page's rules and its list over the application object.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "app/app_fixture.h"
#include "core/main_window/globals_model.h"
#include "core/main_window/globals_rules.h"

namespace brindlet {
namespace {

using testing::AppFixture;

TEST(GlobalsRules, ATypedValueIsABooleanThenAFiniteNumberThenText) {
  // The table marks the edges of the parse. Leading zeros and exponents still make numbers, so
  // "007" is 7 and "1e3" is 1000. A capital letter in "True" or a space before 42 leaves text, and
  // so does "1e400", which is too large for a double.
  const std::vector<std::pair<std::string, Value>> cases{
      {"42", Value(42)},          {"-0.5", Value(-0.5)},      {"1e3", Value(1000)},     {"007", Value(7)},
      {"3.50", Value(3.5)},       {"true", Value(true)},      {"false", Value(false)},  {"True", Value("True")},
      {"yes", Value("yes")},      {"", Value("")},            {" 42", Value(" 42")},    {"nan", Value("nan")},
      {"inf", Value("inf")},      {"-inf", Value("-inf")},    {"1e400", Value("1e400")}};
  for (const auto& [text, value] : cases) {
    const Value parsed = Value::inferred(text);
    // The kind is checked on its own, so the test doesn't rest on == telling the number 42 from
    // the text "42".
    EXPECT_EQ(parsed.kind(), value.kind()) << text;
    EXPECT_EQ(parsed, value) << text;
  }
}

TEST(GlobalsRules, NamesInCharacterOrderAndWhatMayBeAdded) {
  const Value::Dict globals{{"b", Value(1)}, {"B", Value(2)}, {"a", Value(3)}, {"count", Value(3)}};
  // Order goes by character code, so the capital "B" comes before "a".
  EXPECT_EQ(GlobalsRules::sortedNames(globals), (std::vector<std::string>{"B", "a", "b", "count"}));
  // Refused are a leading digit, a space anywhere, the empty name and a name already held. "Count"
  // passes below because the comparison with "count" minds case.
  for (const std::string name : {"2x", "my var", "", " a", "a ", "count"}) {
    EXPECT_FALSE(GlobalsRules::canAdd(name, globals)) << '"' << name << '"';
  }
  for (const std::string name : {"Count", "_x", "stra\u00DFe", "x2"}) EXPECT_TRUE(GlobalsRules::canAdd(name, globals)) << name;
  EXPECT_EQ(GlobalsRules::reference("count"), "{{global.count}}");
}

TEST(GlobalsRules, CommittingStoresOnlyWhatDiffersFromTheValueHeld) {
  EXPECT_EQ(GlobalsRules::committed("3", Value(3)), std::nullopt);
  // The characters are the same but the kind is not: typed text is inferred first, giving the
  // number 42, which differs from the held text and is stored.
  EXPECT_EQ(GlobalsRules::committed("42", Value("42")), Value(42));
  const Value list(Value::List{Value(1), Value("a")});
  // Typing a list's own text back doesn't rebuild the list. It is inferred as text, which differs
  // from the list, so committing would replace the list with a string.
  const std::optional<Value> asText = GlobalsRules::committed(list.stringValue(), list);
  ASSERT_TRUE(asText);
  EXPECT_TRUE(asText->isString());
  // A value that holds nothing differs from an empty text, so the result is an optional holding
  // "", not nullopt.
  const std::optional<Value> fromNothing = GlobalsRules::committed("", Value());
  ASSERT_TRUE(fromNothing);
  EXPECT_EQ(*fromNothing, Value(""));
}

class GlobalsList : public AppFixture {};

TEST_F(GlobalsList, FollowsTheStoreByNameAndChangesGoThroughTheApplicationObject) {
  AppModel& app = start();
  GlobalsModel list(app);
  QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
  ASSERT_TRUE(list.add("b", "1"));
  // The row is waited for, because a true result from add says the name was accepted, not that the
  // list has caught up.
  ASSERT_TRUE(until([&] { return list.rowCount() == 1; }));
  ASSERT_TRUE(list.add("a", "x"));
  ASSERT_TRUE(list.add("B", "true"));
  ASSERT_TRUE(until([&] { return list.rowCount() == 3; }));
  EXPECT_EQ(list.name(0) + list.name(1) + list.name(2), "Bab");
  EXPECT_FALSE(list.add("a", "again"));  // taken
  EXPECT_FALSE(list.add("my var", "1"));

  // The persistent index follows "b" through the changes below. A model reset would invalidate it
  // and its row would become -1.
  const QPersistentModelIndex b = list.index(2);
  list.commit("b", "2");
  ASSERT_TRUE(until([&] { return list.value("b") == Value(2); }));
  EXPECT_EQ(b.row(), 2);
  EXPECT_EQ(b.data(Qt::ToolTipRole).toString(), QStringLiteral("number"));

  list.remove("a");
  ASSERT_TRUE(until([&] { return list.rowCount() == 2; }));
  // "b" moves from row 2 to row 1 once "a" is gone from between "B" and "b".
  EXPECT_EQ(b.row(), 1);
  EXPECT_EQ(app.globals().values().count("a"), 0u);
}

}  // namespace
}  // namespace brindlet
