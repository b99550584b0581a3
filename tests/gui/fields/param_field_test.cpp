// The editors by kind, each over a bound value: switches, choices with sound previews, files
// and folders, macros, payment accounts, devices asked when their menu opens, times, weekdays,
// places found where the computer is (also after the field is gone), and recording a shortcut
// with key presses.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "actions/sounds.h"
#include "catalogue/hotkey.h"
#include "app/fields/fake_apps.h"
#include "gui/fields/app_field.h"
#include "gui/fields/coordinates_field.h"
#include "gui/fields/device_field.h"
#include "apps/current_desktop.h"
#include "core/fields/hotkey_recording.h"
#include "gui/fields/hotkey_field.h"
#include "gui/fields/param_field.h"
#include "gui/fields/pill_text_view.h"
#include "gui/fields/time_field.h"
#include "gui/fields/value_menu.h"
#include "gui/fields/variable_text_field.h"
#include "gui/fields/weekday_field.h"
#include "gui/gui_application.h"
#include "gui/listed_choices.h"

namespace brindlet {
namespace {

// Answers as the windows' chooser does: after the question has returned, from the event loop.
class ChosenFile final : public FileChooser {
 public:
  void fileToImport(const std::string&, Answer) override {}
  void placeToExport(const std::string&, Answer) override {}
  // The answer is copied from `chosen` when the question is asked, so a test sets `chosen` before
  // it clicks. The count goes up in the same event that delivers the answer, so a test that waits
  // for the count finds the answer already handled. The queued call uses this object, which
  // therefore has to live until it has run.
  void fileOrFolder(Answer later) override {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, later = std::move(later), answer = chosen] {
          ++answered;
          later(answer);
        },
        Qt::QueuedConnection);
  }
  // Empty stands for a person who cancels the chooser.
  std::optional<std::filesystem::path> chosen;
  int answered = 0;
};

// One value stands in for the stored setting: the field reads it and writes it through callbacks
// into the fixture, and `writes` tells a real write from a mere redraw. A test that changes
// `value` itself has to call `refresh` before the field shows it.
struct ParamFieldTest : ::testing::Test {
  ParamFieldTest() { window.resize(480, 200); }

  // A field of the kind over `value`, shown.
  template <class Editor>
  Editor* make(ParamKind kind, std::string placeholder = "") {
    const ParamSpec spec{.key = "k", .label = "Setting", .kind = std::move(kind), .placeholder = std::move(placeholder)};
    // The window owns the field. `field` points to the latest one made, so a test that makes
    // several deletes the earlier one first if it must not linger.
    field = new ParamField(spec,
                           {[this] { return value; },
                            [this](const Value& written) {
                              value = written;
                              ++writes;
                            }},
                           services, &choices, &window);
    // The tests ask whether parts of the editor are visible, which Qt answers with yes only while
    // the window around them is shown too.
    window.show();
    // Null when the kind got a different editor than the test asked for, which is why tests check
    // the result before using it.
    return qobject_cast<Editor*>(field->editor());
  }

  // Initialised before `window`, since no QWidget may be made before the application object
  // exists.
  bool application = (testing::ensureGuiApplication(), true);
  Value value;
  int writes = 0;
  // Tests fill in the services they need before they call `make`, which hands them to the field.
  ViewServices services;
  testing::ListedChoices choices;
  // Declared after the value, the services and the choices, so it is destroyed before them and
  // takes its remaining fields along while what they refer to still exists.
  QWidget window;
  ParamField* field = nullptr;
};

TEST_F(ParamFieldTest, ASwitchShowsTheValuesTruthAndStoresABoolean) {
  value = Value("yes");
  auto* toggle = make<QCheckBox>(ParamKind::boolean());
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->isChecked());
  value = Value("maybe");
  field->refresh({});
  EXPECT_FALSE(toggle->isChecked());
  // The box was unticked by "maybe", so the click ticks it, and what gets stored is the boolean
  // true rather than a word such as the "yes" it began with.
  toggle->click();
  EXPECT_EQ(value, Value(true));
}

TEST_F(ParamFieldTest, OnlyTheSoundListPlaysAPreviewAndNeverTheOwnFile) {
  std::vector<std::string> played;
  services.playSound = [&](const std::string& sound) { played.push_back(sound); };
  auto* sounds = make<QComboBox>(ParamKind::choice(Sounds::choices()));
  ASSERT_NE(sounds, nullptr);
  // Qt emits `activated` only when a person picks a row, not for `setCurrentIndex`, so the test
  // emits it by hand.
  const auto pick = [](QComboBox* picker, const QString& label) {
    const int row = picker->findText(label);
    ASSERT_GE(row, 0) << label.toStdString();
    picker->setCurrentIndex(row);
    Q_EMIT picker->activated(row);
  };
  pick(sounds, QStringLiteral("Glass"));
  EXPECT_EQ(value, Value("Glass"));
  // Looked up by the stored value instead of the label, so the row is found whatever it is called.
  const int own = sounds->findData(QString::fromLatin1(Sounds::ownFile), Qt::UserRole);
  ASSERT_GE(own, 0);
  sounds->setCurrentIndex(own);
  Q_EMIT sounds->activated(own);
  EXPECT_EQ(value, Value("file"));

  // The same value and label as in the sound list, but in a plain list of choices: it must stay
  // silent.
  auto* other = make<QComboBox>(ParamKind::choice({{.value = "Glass", .label = "Glass"}}));
  pick(other, QStringLiteral("Glass"));
  // Checked once after all three picks: one entry means that neither the own file nor the plain
  // list played anything.
  EXPECT_EQ(played, std::vector<std::string>{"Glass"});
}

TEST_F(ParamFieldTest, ChoicesAreGroupedUnderTheirSectionsAndAnUnknownValueSelectsNothing) {
  value = Value("zz");
  auto* picker = make<QComboBox>(ParamKind::choice({{.value = "a", .label = "A", .section = "One"},
                                                    {.value = "b", .label = "B", .section = "One"},
                                                    {.value = "c", .label = "C"}}));
  QStringList rows;
  for (int row = 0; row < picker->count(); ++row) rows << picker->itemText(row);
  // A section's title takes a row of its own, once for all its choices, so "A" is at row 1 and not
  // 0. A choice without a section gets no title row.
  EXPECT_EQ(rows, (QStringList{"One", "A", "B", "C"}));
  EXPECT_EQ(picker->currentIndex(), -1);
}

TEST_F(ParamFieldTest, TextFieldsAreNamedByTheirSettingsLabel) {
  // All four kinds share one editor class, so the accessible name has to hold for each of them.
  for (const ParamKind& kind : {ParamKind::text(), ParamKind::multiline(), ParamKind::code(), ParamKind::number()}) {
    auto* text = make<VariableTextField>(kind, "a placeholder");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->textView()->accessibleName(), QStringLiteral("Setting"));
    delete field;
  }
}

TEST_F(ParamFieldTest, AChosenFileIsStoredWithTheHomeFolderAsTilde) {
  ChosenFile files;
  services.files = &files;
  // The editor for a file is a text field and a button together, so the test takes it as a plain
  // widget and looks for the two parts inside.
  make<QWidget>(ParamKind::file());
  auto* text = field->findChild<VariableTextField*>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->textView()->placeholderText(), QStringLiteral("~/path/to/file"));
  EXPECT_EQ(text->textView()->accessibleName(), QStringLiteral("Setting"));
  auto* choose = field->findChild<QPushButton*>();
  ASSERT_NE(choose, nullptr);
  EXPECT_EQ(choose->text(), QStringLiteral("Choose\u2026"));
  choose->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return files.answered == 1; }));
  EXPECT_EQ(writes, 0) << "cancelled: nothing changes";
  files.chosen = (QDir::homePath() + QStringLiteral("/Documents/a.txt")).toStdString();
  // Finds the variables button by its accessible name and tells whether it is shown; false as well
  // if there is no such button.
  const auto variableMenu = [&] {
    for (QWidget* child : field->findChildren<QWidget*>()) {
      if (child->accessibleName() == QStringLiteral("Insert a variable")) return child->isVisible();
    }
    return false;
  };
  VariableOption path;
  path.token = "trigger.path";
  path.label = "Path";
  field->refresh({path});
  ASSERT_TRUE(variableMenu());
  choose->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return files.answered == 2; }));
  // The home folder's part of the path is replaced: home plus "/Documents/a.txt" is stored as
  // "~/Documents/a.txt".
  EXPECT_EQ(value, Value("~/Documents/a.txt"));
  EXPECT_EQ(text->textView()->raw(), QStringLiteral("~/Documents/a.txt"));
  EXPECT_TRUE(variableMenu()) << "the variables offered before are still offered";
}

TEST_F(ParamFieldTest, TheMacroPickerComparesUpperCaseIDsExactly) {
  Macro morning;
  morning.name = "Morning";
  choices.listedMacros = {morning};
  std::string lower = morning.id.string();
  // `tolower` is undefined for negative values, which a plain char may hold, hence the cast to
  // unsigned first.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  value = Value(lower);
  auto* picker = make<QComboBox>(ParamKind::macro());
  EXPECT_EQ(picker->count(), 2);
  // The id differs from the macro's in case alone, and still no row is selected.
  EXPECT_EQ(picker->currentIndex(), -1);
  value = Value(morning.id.string());
  field->refresh({});
  EXPECT_EQ(picker->currentText(), QStringLiteral("Morning"));
}

TEST_F(ParamFieldTest, AnAppSettingIsTheAppFieldOverTheViewsAppsAndAnEmptyPlaceWithoutThem) {
  // Without `services.apps` the kind still yields a widget, just not an AppField, so a form has
  // something to place.
  QWidget* empty = make<QWidget>(ParamKind::app());
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(qobject_cast<AppField*>(empty), nullptr);
  delete field;

  AppCatalog catalog{std::make_shared<testing::FakeInstalledApps>(std::vector<InstalledApp>{{"editor", "Editor", "", true}}),
                     std::make_shared<testing::FakeRunningApps>()};
  AppImages images{catalog};
  services.apps = &images;
  value = Value("editor");
  auto* app = make<AppField>(ParamKind::app(), "Any app");
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->text(), QStringLiteral("Editor"));
  value = Value("");
  field->refresh({});
  EXPECT_EQ(app->text(), QStringLiteral("Any app")) << "the setting's placeholder";
  // The catalogue and the images are locals that go at the end of this test, before the window
  // does, so the field using them is deleted first.
  delete field;
}

TEST_F(ParamFieldTest, DeviceNamesAreAskedWhenTheMenuOpensOnlyAndFillItWhenTheyCome) {
  // Keeps each request's callback so that the test decides when the names arrive and can look at
  // the menu before that.
  std::vector<std::function<void(std::vector<std::string>)>> asked;
  services.deviceNames = [&](DeviceKind kind, std::function<void(std::vector<std::string>)> answer) {
    EXPECT_EQ(kind, DeviceKind::wifiNetwork);
    asked.push_back(std::move(answer));
  };
  auto* device = make<DeviceField>(ParamKind::device(DeviceKind::wifiNetwork));
  ASSERT_NE(device, nullptr);
  // Neither drawing the field nor refreshing it may ask for the names.
  device->repaint();
  field->refresh({});
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(device->menu()->text(), QStringLiteral("Any network"));
  EXPECT_EQ(device->menu()->accessibleName(), QStringLiteral("Network"));
  const auto items = [&] {
    QStringList shown;
    for (QAction* action : device->menu()->menu()->actions()) {
      if (!action->isSeparator()) shown << action->text();
    }
    return shown;
  };
  // The menu opens at once, without waiting for the names.
  device->menu()->open();
  ASSERT_EQ(asked.size(), 1U);
  EXPECT_EQ(items(), (QStringList{"Any network", QStringLiteral("Other\u2026")}));
  asked[0]({"Home", "Office"});
  EXPECT_EQ(items(), (QStringList{"Any network", "Home", "Office", QStringLiteral("Other\u2026")}));
  // The last entry is "Other…", which brings up the field for typing a name that isn't listed.
  device->menu()->menu()->actions().back()->trigger();
  device->menu()->menu()->close();
  EXPECT_TRUE(device->typingField()->isVisible());
  EXPECT_EQ(device->typingField()->accessibleName(), QStringLiteral("Network name, or part of one"));
  QTest::keyClicks(device->typingField(), QStringLiteral("off"));
  // Each key press is written at once; Return only ends the typing and puts the name on the menu
  // button.
  EXPECT_EQ(value, Value("off"));
  QTest::keyClick(device->typingField(), Qt::Key_Return);
  EXPECT_FALSE(device->typingField()->isVisible());
  EXPECT_EQ(device->menu()->text(), QStringLiteral("off"));
}

TEST_F(ParamFieldTest, ATimeShowsNineForNoTimeAndStoresTwoDigits) {
  value = Value("24:00");
  auto* time = make<TimeField>(ParamKind::time());
  ASSERT_NE(time, nullptr);
  // 24:00 is no time of day, so nine o'clock is shown, but merely showing it must not overwrite
  // what is stored.
  EXPECT_EQ(time->time(), QTime(9, 0));
  EXPECT_EQ(writes, 0);
  value = Value("7:5");
  field->refresh({});
  EXPECT_EQ(time->time(), QTime(7, 5));
  EXPECT_EQ(writes, 0);
  // The field already shows 7:05 from the loosely written "7:5", so a different minute is needed
  // to cause a write, which then has two digits in both parts.
  time->setTime(QTime(7, 6));
  EXPECT_EQ(value, Value("07:06"));
}

// A time typed after a click on the field, wherever the click put the cursor, is read as the
// person means it once the typing ends (Return, or the focus going elsewhere); a text that is no
// time puts the time back, and Up and Down step the part the cursor is in.
TEST_F(ParamFieldTest, ATimeTypedAfterAClickIsReadAsThePersonMeansIt) {
  value = Value("09:00");
  auto* time = make<TimeField>(ParamKind::time());
  ASSERT_NE(time, nullptr);
  auto* elsewhere = new QLineEdit(&window);
  elsewhere->move(0, 100);
  elsewhere->show();
  window.activateWindow();
  // Focus moves between widgets only in an active window, and the end of typing depends on it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  auto* text = time->findChild<QLineEdit*>();
  ASSERT_NE(text, nullptr);
  const QFontMetrics metrics(text->font());
  // In the hours, on the colon and in the minutes.
  const std::vector<int> places{metrics.horizontalAdvance(QStringLiteral("0")), metrics.horizontalAdvance(QStringLiteral("09:")),
                                metrics.horizontalAdvance(QStringLiteral("09:0"))};
  const auto typedAfterAClick = [&](int x, const QString& typed) {
    // Leaving the field first ends any typing from the round before; only then is the value put
    // back to 09:00, so that a late write can't spoil the new start.
    elsewhere->setFocus();
    value = Value("09:00");
    field->refresh({});
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x + 4, text->height() / 2));
    EXPECT_TRUE(time->hasFocus());
    QTest::keyClicks(time, typed);
  };
  // Four ways to write one time, each tried at all three places. "553pm" is 5:53 in the afternoon,
  // so 5 + 12 gives 17:53.
  for (const char* typed : {"1753", "17:53", "5:53 PM", "553pm"}) {
    for (const int x : places) {
      SCOPED_TRACE(std::string(typed) + " at " + std::to_string(x));
      typedAfterAClick(x, QString::fromLatin1(typed));
      QTest::keyClick(time, Qt::Key_Return);
      EXPECT_EQ(value, Value("17:53"));
      EXPECT_EQ(text->text(), QStringLiteral("17:53"));
    }
  }
  typedAfterAClick(places[0], QStringLiteral("7:05"));
  elsewhere->setFocus();
  EXPECT_EQ(value, Value("07:05"));

  // An hour out of range, a time without its minutes, and two texts that are no time at all: both
  // the value and the shown text return to 09:00.
  for (const char* typed : {"25", "17:", "x", "9 xm"}) {
    SCOPED_TRACE(typed);
    typedAfterAClick(places[2], QString::fromLatin1(typed));
    QTest::keyClick(time, Qt::Key_Return);
    EXPECT_EQ(value, Value("09:00"));
    EXPECT_EQ(text->text(), QStringLiteral("09:00"));
  }

  // Up steps the part the cursor is in; past the last minute the hour goes on.
  value = Value("09:59");
  field->refresh({});
  time->setFocus();
  // Position 4 is within the minutes, so Up turns 09:59 into 10:00. Position 1, further down, is
  // within the hours, so two steps down give 08:00.
  text->setCursorPosition(4);
  QTest::keyClick(time, Qt::Key_Up);
  EXPECT_EQ(value, Value("10:00"));
  text->setCursorPosition(1);
  QTest::keyClick(time, Qt::Key_Down);
  QTest::keyClick(time, Qt::Key_Down);
  EXPECT_EQ(value, Value("08:00"));
}

TEST_F(ParamFieldTest, WeekdaysToggleIntoASortedList) {
  value = Value::list({2, 3, 4, 5, 6});
  auto* days = make<WeekdayField>(ParamKind::weekdays());
  ASSERT_NE(days, nullptr);
  EXPECT_TRUE(days->toggles()[0]->isChecked());
  EXPECT_FALSE(days->toggles()[6]->isChecked());
  // The toggles begin at day 2: the one at position 5 adds 7, and the one at position 0 takes 2
  // away.
  days->toggles()[5]->click();
  EXPECT_EQ(value, Value::list({2, 3, 4, 5, 6, 7}));
  days->toggles()[0]->click();
  EXPECT_EQ(value, Value::list({3, 4, 5, 6, 7}));
}

TEST_F(ParamFieldTest, APlaceLookupFillsTheTextOrSaysItFailedAndIsIgnoredOnceTheFieldIsGone) {
  // Holds the latest lookup's completion, so the test can answer when it likes, even after the
  // field has been deleted.
  std::function<void(std::optional<std::string>)> answer;
  services.findLocation = [&](std::function<void(std::optional<std::string>)> completion) {
    answer = std::move(completion);
  };
  value = Value("51.5");
  auto* place = make<CoordinatesField>(ParamKind::coordinates());
  ASSERT_NE(place, nullptr);
  EXPECT_TRUE(place->hint()->isVisible());
  EXPECT_EQ(place->hint()->textFormat(), Qt::PlainText);
  place->locateButton()->click();
  // The button is disabled while a lookup is pending and comes back with either answer; a failed
  // one leaves the stored place alone.
  EXPECT_FALSE(place->locateButton()->isEnabled());
  answer(std::nullopt);
  EXPECT_TRUE(place->locateButton()->isEnabled());
  EXPECT_TRUE(place->hint()->text().startsWith(QStringLiteral("Couldn't find")));
  EXPECT_EQ(value, Value("51.5"));
  place->locateButton()->click();
  answer("52.37000, 4.89000");
  EXPECT_EQ(value, Value("52.37000, 4.89000"));
  EXPECT_EQ(place->textField()->text(), QStringLiteral("52.37000, 4.89000"));
  EXPECT_FALSE(place->hint()->isVisible());

  place->locateButton()->click();
  // The completion outlives the field that asked, so calling it now must neither touch the deleted
  // field nor write the value.
  delete field;
  answer("1, 2");
  EXPECT_EQ(value, Value("52.37000, 4.89000"));
}

// Where the keyboard can't be taken from the desktop (here Qt's offscreen platform, which
// grabs nothing), recording says so, naming the desktop, rather than waiting with no word for a
// press the desktop may keep; the sentence goes once recording stops.
TEST_F(ParamFieldTest, TheShortcutRecorderSaysSoWhenTheDesktopKeepsTheKeyboard) {
  auto* hotkey = make<HotkeyField>(ParamKind::hotkey());
  ASSERT_NE(hotkey, nullptr);
  // The rest of the test means something only where grabbing fails, so it stops here on a platform
  // that allows it.
  ASSERT_FALSE(window.windowHandle()->setKeyboardGrabEnabled(true)) << "this platform grabs the keyboard";
  EXPECT_FALSE(hotkey->keptNotice()->isVisible());
  hotkey->recordButton()->click();
  ASSERT_TRUE(hotkey->recording());
  EXPECT_TRUE(hotkey->keptNotice()->isVisible());
  // Compared with the function that words the sentence, so a new wording needs no change here.
  EXPECT_EQ(hotkey->keptNotice()->text().toStdString(),
            HotkeyRecording::keyboardKept(CurrentDesktop::ofThisSession()));
  QTest::keyClick(hotkey->recordButton(), Qt::Key_Escape);
  EXPECT_FALSE(hotkey->recording());
  EXPECT_FALSE(hotkey->keptNotice()->isVisible());
}

TEST_F(ParamFieldTest, TheShortcutRecorderTakesTheNextKeyPress) {
  auto* hotkey = make<HotkeyField>(ParamKind::hotkey());
  ASSERT_NE(hotkey, nullptr);
  // Has the focus throughout, so the key presses below are sent to it and the recorder must catch
  // them before they arrive. Being a local, it is destroyed before the window that is its parent.
  QLineEdit elsewhere(&window);
  elsewhere.show();
  elsewhere.setFocus();
  EXPECT_EQ(hotkey->recordButton()->text(), QStringLiteral("Record Shortcut"));
  EXPECT_FALSE(hotkey->clearButton()->isVisible());

  hotkey->recordButton()->click();
  EXPECT_EQ(hotkey->recordButton()->text(), QStringLiteral("Press keys\u2026 (Esc to cancel)"));
  QTest::keyClick(&elsewhere, Qt::Key_K);
  QTest::keyClick(&elsewhere, Qt::Key_K, Qt::ShiftModifier);
  EXPECT_TRUE(hotkey->recording()) << "a letter alone is refused";
  EXPECT_TRUE(elsewhere.text().isEmpty()) << "no key press reaches the focused field";
  QTest::keyClick(&elsewhere, Qt::Key_K, Qt::ControlModifier);
  EXPECT_FALSE(hotkey->recording());
  // Ctrl is stored as 0x100000 with the sign ⌘, while the button reads "Ctrl+K": the stored label
  // and the shown one differ on purpose of the format, so compare each with its own form.
  EXPECT_EQ(value, (Hotkey{40, 0x100000, "\u2318K"}.value()));
  EXPECT_EQ(hotkey->recordButton()->text(), QStringLiteral("Ctrl+K")) << "shown as the desktop writes it";
  EXPECT_TRUE(hotkey->clearButton()->isVisible());

  hotkey->recordButton()->click();
  QTest::keyClick(&elsewhere, Qt::Key_F5);
  // A function key is accepted without any modifier, unlike a letter.
  EXPECT_EQ(value, (Hotkey{96, 0, "F5"}.value()));
  hotkey->recordButton()->click();
  QTest::keyClick(&elsewhere, Qt::Key_Space, Qt::MetaModifier | Qt::AltModifier);
  EXPECT_EQ(value, (Hotkey{49, 0x40000 | 0x80000, "\u2303\u2325Space"}.value()));
  // A shifted symbol is its unshifted key; a modifier held alone is waited past.
  hotkey->recordButton()->click();
  QTest::keyClick(&elsewhere, Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_TRUE(hotkey->recording());
  QTest::keyClick(&elsewhere, Qt::Key_Question, Qt::ControlModifier | Qt::ShiftModifier);
  // Ctrl+Shift+? is stored under the key's unshifted sign "/", with Shift kept among the
  // modifiers.
  EXPECT_EQ(value, (Hotkey{44, 0x20000 | 0x100000, "\u21E7\u2318/"}.value()));
  // Records a different shortcut first, so that the check after Escape can tell which one was
  // kept.
  hotkey->recordButton()->click();
  QTest::keyClick(&elsewhere, Qt::Key_Space, Qt::MetaModifier | Qt::AltModifier);
  hotkey->recordButton()->click();
  // Escape cancels even with Ctrl held, although Ctrl with another key would be recorded.
  QTest::keyClick(&elsewhere, Qt::Key_Escape, Qt::ControlModifier);
  EXPECT_FALSE(hotkey->recording());
  EXPECT_EQ(value, (Hotkey{49, 0x40000 | 0x80000, "\u2303\u2325Space"}.value())) << "Escape keeps the old one";

  hotkey->clearButton()->click();
  // Clearing stores no value at all, not a shortcut without keys.
  EXPECT_TRUE(value.isNull());
  EXPECT_EQ(hotkey->recordButton()->text(), QStringLiteral("Record Shortcut"));

  hotkey->recordButton()->click();
  // Deleted in the middle of recording: whatever catches the key presses has to go with the field,
  // or the other field would stay deaf.
  delete field;
  QTest::keyClicks(&elsewhere, QStringLiteral("ok"));
  EXPECT_EQ(elsewhere.text(), QStringLiteral("ok")) << "a field gone while recording lets keys through";
}

TEST_F(ParamFieldTest, ThePaymentPickerKeepsAStoredAccountThatIsNotConnected) {
  choices.accounts = {{.id = "1", .provider = PaymentProvider::stripe, .label = "Shop", .testMode = false, .keyHint = ""}};
  value = Value("Old");
  auto* picker = make<QComboBox>(ParamKind::paymentAccount());
  QStringList rows;
  for (int row = 0; row < picker->count(); ++row) rows << picker->itemText(row);
  // The stored account matches none that is connected, so it gets a row of its own at the end and
  // is selected there, instead of the picker falling back to "Any account".
  EXPECT_EQ(rows, (QStringList{"Any account", "", "Shop (Stripe)", "Old (not connected)"}));
  EXPECT_EQ(picker->currentText(), QStringLiteral("Old (not connected)"));
}

}  // namespace
}  // namespace brindlet
