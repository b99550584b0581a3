// The settings form: which settings show, what is written and when, editors kept in place
// across refreshes, the known-value field, and the number field's typing.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include "gui/fields/known_value_field.h"
#include "gui/fields/param_field.h"
#include "gui/fields/param_form.h"
#include "gui/fields/pill_text_view.h"
#include "gui/fields/value_menu.h"
#include "gui/fields/variable_text_field.h"
#include "gui/gui_application.h"
#include "gui/kit/help_button.h"

namespace brindlet {
namespace {

// "extra" depends on "mode" being "a", and "mode" defaults to "a", so with no stored params all
// three settings show. Of the three, "mode" alone has help text, which the help button counts
// below rely on.
std::vector<ParamSpec> specs() {
  return {
      {.key = "mode",
       .label = "Mode",
       .kind = ParamKind::choice({{.value = "a", .label = "A"}, {.value = "b", .label = "B"}}),
       .defaultValue = Value("a"),
       .help = "How <b>it</b> works"},
      {.key = "extra",
       .label = "Extra",
       .kind = ParamKind::text(),
       .onlyWhen = ParamSpec::OnlyWhen{.key = "mode", .values = {"a"}}},
      {.key = "count", .label = "Count", .kind = ParamKind::number(), .defaultValue = Value(2)},
  };
}

// Counts descendants at any depth, including widgets queued for deletion but not yet deleted. The
// cast makes the signed list size comparable with unsigned literals.
std::size_t helpButtons(const QWidget& form) { return static_cast<std::size_t>(form.findChildren<HelpButton*>().size()); }

struct ParamFormTest : ::testing::Test {
  ParamFormTest() {
    window.resize(480, 300);
    window.show();
    form->refresh({});
  }

  // Gives null both when the setting is hidden and when its editor is of another type, so a test
  // can assert on the pointer before using it.
  template <class T>
  T* editorOf(const std::string& key) const {
    auto* field = qobject_cast<ParamField*>(form->editor(key));
    return field ? qobject_cast<T*>(field->editor()) : nullptr;
  }

  // Must stay ahead of the widgets: members are initialised in declaration order, and a QWidget
  // needs an application object to exist first.
  bool application = (testing::ensureGuiApplication(), true);
  Value::Dict params;
  int writes = 0;
  QWidget window;
  // The window owns the form as its parent. It is declared after params and writes, so it is
  // destroyed before them and the callbacks never outlive what they capture.
  ParamForm* form = new ParamForm(specs(),
                                  {[this] { return params; },
                                   [this](const Value::Dict& written) {
                                     // The form hands over a complete dictionary, not a change, so
                                     // this replaces everything stored. Values of hidden settings
                                     // have to be in it to survive.
                                     params = written;
                                     ++writes;
                                   }},
                                  {}, nullptr, &window);
};

TEST_F(ParamFormTest, SettingsShowByTheirOtherSettingAndKeepTheirValuesWhenHidden) {
  ASSERT_NE(form->editor("extra"), nullptr) << "shown by the mode's default";
  EXPECT_EQ(writes, 0) << "reading defaults writes nothing";
  auto* mode = editorOf<QComboBox>("mode");
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->currentText(), QStringLiteral("A"));

  auto* extra = editorOf<VariableTextField>("extra");
  ASSERT_NE(extra, nullptr);
  extra->textView()->setFocus();
  QTest::keyClicks(extra->textView(), QStringLiteral("x"));
  EXPECT_EQ(params.at("extra"), Value("x"));

  // QComboBox emits activated for a user's choice but not for setCurrentIndex, so the signal is
  // sent by hand to act as a pick.
  mode->setCurrentIndex(1);
  Q_EMIT mode->activated(1);
  EXPECT_EQ(params.at("mode"), Value("b"));
  EXPECT_EQ(form->editor("extra"), nullptr);
  EXPECT_EQ(params.at("extra"), Value("x")) << "a hidden setting keeps its value";

  mode->setCurrentIndex(0);
  Q_EMIT mode->activated(0);
  EXPECT_EQ(params.at("mode"), Value("a")) << "the default is written too once picked";
  // Comparing pointers shows that hiding sets the editor aside instead of rebuilding it, since the
  // same object returns.
  EXPECT_EQ(editorOf<VariableTextField>("extra"), extra) << "the same editor shows again";
}

TEST_F(ParamFormTest, ARefreshKeepsTheFocusedEditorAndAKnownListTakesItsPlace) {
  QWidget* count = form->editor("count");
  auto* field = editorOf<VariableTextField>("count");
  field->textView()->setFocus();
  // Changes the store behind the form's back. The form learns of it only through the refresh,
  // which has to update the text inside the existing widget, even while it has focus.
  params["count"] = Value(7);
  form->refresh({});
  EXPECT_EQ(form->editor("count"), count);
  EXPECT_EQ(field->textView()->raw(), QStringLiteral("7"));

  EXPECT_EQ(helpButtons(*form), 1u);
  for (HelpButton* button : form->findChildren<HelpButton*>()) {
    QTextDocument shown;
    // Parsing the tooltip as HTML and reading it back as plain text yields the original tags only
    // if they were escaped. Unescaped, the result would be "How it works".
    shown.setHtml(button->toolTip());
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("How <b>it</b> works")) << "help text is never markup";
  }
  // The second argument maps a setting's key to its known values. The stored 7 is not in the list
  // for "count", so its new menu reads "Other".
  form->refresh({}, {{"mode", {{.value = "a", .label = "Alpha"}}}, {"count", {{.value = "1", .label = "One"}}}});
  auto* known = qobject_cast<KnownValueField*>(form->editor("count"));
  ASSERT_NE(known, nullptr);
  EXPECT_EQ(known->menu()->text(), QStringLiteral("Other"));
  known->menu()->open();
  known->menu()->menu()->actions().front()->trigger();
  known->menu()->menu()->close();
  EXPECT_EQ(params.at("count"), Value("1")) << "a known value is stored as text";
  // Widgets released with deleteLater stay children until this event is delivered, and would still
  // be counted on the next line.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(helpButtons(*form), 0u) << "no help beside a known-value field";
}

TEST_F(ParamFormTest, ANumberStoresFiniteNumbersOnlyAndKeepsWhatIsTyped) {
  auto* field = editorOf<VariableTextField>("count");
  field->textView()->setFocus();
  // Focus can arrive through the event loop after the request, so this waits for it. The behaviour
  // tested below holds for a focused field.
  QTRY_VERIFY(field->focused());
  // Replaces the whole content key by key, then refreshes, so each check also shows that a refresh
  // leaves the typing alone.
  const auto type = [&](const QString& text) {
    field->textView()->selectAll();
    QTest::keyClick(field->textView(), Qt::Key_Delete);
    QTest::keyClicks(field->textView(), text);
    form->refresh({});
  };
  // "0." already reads as the number 0. Were the refresh to put "0" back, the point would vanish
  // and 0.5 could not be typed.
  type(QStringLiteral("0."));
  EXPECT_EQ(params.at("count"), Value(0));
  EXPECT_EQ(field->textView()->raw(), QStringLiteral("0.")) << "the typed text stays while focused";
  EXPECT_EQ(field->textView()->textCursor().position(), 2);
  // Inputs a lenient parser might accept: two non-finite names, a value beyond the range of a
  // double (about 1.8e308), and a number with trailing words. They are stored as the text typed.
  for (const char* notNumber : {"nan", "inf", "1e400", "42 apples"}) {
    type(QString::fromLatin1(notNumber));
    EXPECT_EQ(params.at("count"), Value(notNumber)) << notNumber;
  }
  type(QStringLiteral("42"));
  EXPECT_EQ(params.at("count"), Value(42));
  // Clearing the field stores empty text. It neither removes the key nor brings back the default
  // of 2.
  type(QString());
  EXPECT_EQ(params.at("count"), Value(""));
}

TEST(KnownValueFieldTest, AChosenValueSitsAtTheStartOfTheRow) {
  testing::ensureGuiApplication();
  QString text = QStringLiteral("on");
  KnownValueField field({[&] { return text; }, [&](const QString& written) { text = written; }},
                        {{.value = "on", .label = "On"}, {.value = "off", .label = "Off"}});
  // Far wider than the menu needs, so a centred menu would have an x well above 0.
  field.resize(500, 40);
  field.show();
  QCoreApplication::processEvents();
  ASSERT_FALSE(field.textField()->isVisible());
  EXPECT_EQ(field.menu()->x(), 0) << "the menu isn't centred in the room the text field leaves";
}

TEST(KnownValueFieldTest, OtherKeepsTheTextFieldUntilAChoiceIsPickedAndAnOddValueAlwaysShowsIt) {
  testing::ensureGuiApplication();
  QString text;
  QWidget window;
  // Declared after its parent window, so it is destroyed first and detaches itself. In the other
  // order the window would try to delete an object on the stack.
  KnownValueField field({[&] { return text; }, [&](const QString& written) { text = written; }},
                        {{.value = "on", .label = "On"}, {.value = "off", .label = "Off"}}, &window);
  window.show();
  // Takes an index into the menu's actions, where the divider counts too: 0 is On, 1 is Off, 2 the
  // divider and 3 the entry for other text.
  const auto pick = [&](int item) {
    field.menu()->open();
    field.menu()->menu()->actions().at(item)->trigger();
    field.menu()->menu()->close();
  };
  EXPECT_EQ(field.menu()->text(), QStringLiteral("Choose"));
  EXPECT_FALSE(field.textField()->isVisible());
  pick(3);  // "Other…", after the divider
  EXPECT_TRUE(field.textField()->isVisible());
  EXPECT_TRUE(text.isEmpty());
  field.textField()->textView()->setFocus();
  // The typed text now equals a known value, so the menu shows its label, yet the text field must
  // not disappear under the user's hands.
  QTest::keyClicks(field.textField()->textView(), QStringLiteral("on"));
  EXPECT_EQ(text, QStringLiteral("on"));
  EXPECT_EQ(field.menu()->text(), QStringLiteral("On"));
  EXPECT_TRUE(field.textField()->isVisible()) << "after Other… it stays";
  pick(1);
  EXPECT_EQ(text, QStringLiteral("off"));
  EXPECT_FALSE(field.textField()->isVisible());

  // Set from outside and matching no choice, so the text field has to show although the last pick
  // was Off.
  text = QStringLiteral("{{trigger.state}}");
  field.refresh({});
  EXPECT_EQ(field.menu()->text(), QStringLiteral("Other"));
  EXPECT_TRUE(field.textField()->isVisible());
  field.textField()->textView()->setFocus();
  field.textField()->textView()->selectAll();
  // Empty text hides the field here but not after pick(3): there the user had asked for it, while
  // here only the odd value kept it open.
  QTest::keyClick(field.textField()->textView(), Qt::Key_Delete);
  EXPECT_TRUE(text.isEmpty());
  EXPECT_FALSE(field.textField()->isVisible()) << "emptied, it goes at once";
}

TEST(ParamFormEmpty, NoSettingsGiveAnEmptyForm) {
  testing::ensureGuiApplication();
  Value::Dict params;
  ParamForm form({}, {[&] { return params; }, [&](const Value::Dict& written) { params = written; }}, {}, nullptr);
  form.refresh({});
  // The search is recursive, so no widget may be left at any depth.
  EXPECT_TRUE(form.findChildren<QWidget*>().empty());
}

}  // namespace
}  // namespace brindlet
