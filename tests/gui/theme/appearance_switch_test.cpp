// What a view draws once, a symbol or a box, takes the colours of the appearance it is in after
// the appearance switches, without being built again.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "app/app_fixture.h"
#include "core/settings/general_settings.h"
#include "core/extras/onboarding_guide.h"
#include "gui/extras/feedback_view.h"
#include "gui/extras/onboarding_view.h"
#include "gui/kit/item_picker.h"
#include "gui/gui_application.h"
#include "gui/switch_appearance.h"
#include "gui/kit/filled_button.h"
#include "gui/kit/segmented_choice.h"
#include "gui/kit/text_tint.h"
#include "gui/main_window/no_macro_selected.h"
#include "gui/symbol_ink.h"
#include "gui/settings/account_card.h"
#include "gui/settings/accounts_page.h"
#include "gui/settings/general_page.h"
#include "gui/settings/settings_window.h"
#include "gui/theme/appearance.h"
#include "gui/theme/colors.h"
#include "linux/xdg_autostart.h"

namespace brindlet {
namespace {

using Theme::Appearance;
using testing::switchTo;

// Builds widgets once, switches the application's appearance under them and reads back their
// icons, palettes or grabbed pictures, to be compared with what Theme gives for that appearance.
// The fixture puts every test in light before and after it runs, so a loop that begins with dark
// makes a real change at each step. Colours read from drawn pixels go through expectNear, which
// lets red, green and blue each be off by up to 24 and ignores alpha: 200 against 224 passes, 199
// fails. Colours read from palettes are compared exactly.
void expectNear(const QColor& shown, const QColor& wanted) {
  const int off = std::max({std::abs(shown.red() - wanted.red()), std::abs(shown.green() - wanted.green()),
                            std::abs(shown.blue() - wanted.blue())});
  EXPECT_LE(off, 24) << shown.name().toStdString() << " where " << wanted.name().toStdString() << " was wanted";
}

// Brings a theme colour to the full alpha that inkOf gives the ink it finds, so that both sides
// are in the same form.
QColor opaque(QColor colour) {
  colour.setAlpha(255);
  return colour;
}

class AppearanceSwitch : public testing::AppFixture {
 protected:
  // Widgets can't be made before the application object exists, so it is set up ahead of the first
  // test.
  static void SetUpTestSuite() { testing::ensureGuiApplication(); }
  void SetUp() override { switchTo(Appearance::light); }
  // The appearance belongs to the whole application and would otherwise carry over to whatever
  // test runs next in this process.
  void TearDown() override { switchTo(Appearance::light); }
  // Kept in the fixture's support folder, which the base class has ready before this member is
  // made.
  UserDefaults defaults{support / "defaults.json"};
};

TEST_F(AppearanceSwitch, SymbolsDrawnOnceTakeTheNewColours) {
  // Everything up to the loop is made in light and never made again, so a colour that is right
  // after a switch must have been renewed in place.
  SettingsWindow settings(defaults, {});
  AccountsPage accounts(start());
  std::vector<QPushButton*> accountButtons;
  for (const char* name : {"check-now", "connect-account"}) {
    accountButtons.push_back(accounts.findChild<QPushButton*>(QString::fromLatin1(name)));
    ASSERT_NE(accountButtons.back(), nullptr) << name;
  }
  QWidget holder;
  QWidget* inspector = noMacroInspector(&holder);
  QLabel* inspectorSymbol = nullptr;
  QLabel* inspectorWords = nullptr;
  // The labels are told apart by content: the symbol has a pixmap, the words have a known
  // beginning. If several labels match, the last one found is used.
  for (auto* label : inspector->findChildren<QLabel*>()) {
    if (!label->pixmap().isNull()) inspectorSymbol = label;
    if (label->text().startsWith(QStringLiteral("Options are"))) inspectorWords = label;
  }
  ASSERT_NE(inspectorSymbol, nullptr);
  ASSERT_NE(inspectorWords, nullptr);
  // The first-run guide's dot of its last page, faint while the first shows.
  OnboardingGuide guide(*model, model->defaults());
  // The generic first parameter lets one lambda fill all three field slots, whatever each passes.
  // The parent given to the new widget owns it.
  const auto field = [](auto, QWidget* parent) { return new QWidget(parent); };
  OnboardingView onboarding(guide, {.hotkey = field, .time = field, .app = field, .appName = {}});
  QLabel* lastDot = nullptr;
  // Each match replaces the one before, so the loop ends with the last dot in child order.
  for (auto* label : onboarding.findChildren<QLabel*>()) {
    if (label->size() == QSize(7, 7) && !label->pixmap().isNull()) lastDot = label;
  }
  ASSERT_NE(lastDot, nullptr);
  // The third pass returns to dark, to show that a symbol follows more than its first switch each
  // way.
  for (const Appearance appearance : {Appearance::dark, Appearance::light, Appearance::dark}) {
    switchTo(appearance);
    SCOPED_TRACE(appearance == Appearance::dark ? "dark" : "light");
    for (int tab = 0; tab < settings.tabs().count(); ++tab) {
      expectNear(testing::inkOf(settings.tabs().tabIcon(tab).pixmap(16).toImage()),
                 opaque(Theme::color(Theme::Semantic::primaryText, appearance)));
    }
    for (QPushButton* button : accountButtons) {
      expectNear(testing::inkOf(button->icon().pixmap(16).toImage()), opaque(Theme::color(Theme::Semantic::primaryText, appearance)));
    }
    expectNear(testing::inkOf(inspectorSymbol->pixmap().toImage()), opaque(Theme::color(Theme::Semantic::secondaryText, appearance)));
    // inkOf drops the alpha, so the dot's faintness doesn't count here, only its colour.
    expectNear(testing::inkOf(lastDot->pixmap().toImage()), opaque(Theme::color(Theme::Semantic::primaryText, appearance)));
    // The label is asked for its own foreground role, as it need not draw its text with the
    // default one.
    EXPECT_EQ(inspectorWords->palette().color(inspectorWords->foregroundRole()),
              Theme::palette(appearance).color(QPalette::PlaceholderText));
  }
}

// Text in a named colour (an error line, a mark, a note) takes the colour's form of
// the appearance it is drawn in, after every switch.
TEST_F(AppearanceSwitch, TextInANamedColourTakesTheNewForm) {
  FeedbackView feedback({.endpoint = std::nullopt, .supportEmail = std::nullopt, .appDescription = "Brindlet",
                         .systemDescription = "Debian", .send = {}});
  AccountCard account({}, [] { return Timestamp{}; });
  // The autostart entry lies in the test's folder, so the user's own login items are not touched.
  XdgAutostart login(support / "autostart" / "org.brindlet.Brindlet.desktop", "/usr/bin/brindlet");
  AppModel& app = start();
  GeneralSettings settings(app, defaults, login, {});
  GeneralPage general(settings);
  ItemPicker picker({}, {});
  // The picker was given no items, so any search text finds nothing and the message has its
  // occasion.
  picker.findChild<QLineEdit*>(QStringLiteral("search"))->setText(QStringLiteral("zz"));
  OnboardingGuide guide(app, app.defaults());
  const auto field = [](auto, QWidget* parent) { return new QWidget(parent); };
  OnboardingView onboarding(guide, {.hotkey = field, .time = field, .app = field, .appName = {}});
  // Kit::Ink holds either kind of colour name, a ThemeColor or a Semantic. The pointers are
  // checked in the loop below, before their first use.
  const std::vector<std::pair<QLabel*, Kit::Ink>> tinted = {
      {feedback.findChild<QLabel*>(QStringLiteral("error")), Theme::ThemeColor::red},
      {account.findChild<QLabel*>(QStringLiteral("test-mark")), Theme::ThemeColor::orange},
      {general.findChild<QLabel*>(QStringLiteral("loginError")), Theme::ThemeColor::red},
      {picker.findChild<QLabel*>(QStringLiteral("nothingMatches")), Theme::Semantic::secondaryText},
      {onboarding.findChild<QLabel*>(QStringLiteral("runResult")), Theme::Semantic::secondaryText}};
  // The first pass changes nothing, as the test starts in light: it checks the colours the labels
  // were made with. The next two check the switches.
  for (const Appearance appearance : {Appearance::light, Appearance::dark, Appearance::light}) {
    switchTo(appearance);
    SCOPED_TRACE(appearance == Appearance::dark ? "dark" : "light");
    for (const auto& [label, ink] : tinted) {
      ASSERT_NE(label, nullptr);
      // The visit calls the Theme::color overload that fits the kind of name held.
      const QColor wanted = std::visit([&](auto named) { return Theme::color(named, appearance); }, ink);
      // name() gives "#rrggbb" without alpha, so a translucent colour is compared by its red,
      // green and blue alone.
      EXPECT_EQ(label->palette().color(QPalette::WindowText).name().toStdString(), wanted.name().toStdString())
          << label->objectName().toStdString();
    }
  }
  flushSaves();  // the page's reading of the login item is done before the item goes
}

// The outline of a check box, a radio button, a text field and a time field stands apart from the card they sit on
// in either appearance.
TEST_F(AppearanceSwitch, AnEmptyBoxOnACardCanBeSeen) {
  QWidget card;
  card.setAutoFillBackground(true);
  card.setBackgroundRole(QPalette::Base);
  auto* column = new QVBoxLayout(&card);
  auto* box = new QCheckBox(QStringLiteral("Enabled"), &card);
  auto* radio = new QRadioButton(QStringLiteral("Daily"), &card);
  auto* text = new QLineEdit(&card);
  auto* time = new QTimeEdit(&card);
  for (QWidget* shown : std::initializer_list<QWidget*>{box, radio, text, time}) column->addWidget(shown);
  card.resize(160, 150);
  // The card is never shown, so the layout is run by hand. The positions and heights read below
  // would not be settled without it.
  column->activate();
  // Finds the middle of the indicator's left side in the card's coordinates. The style answers in
  // the button's own, so the button's position is added: a button at (9, 9) with a 16 by 16
  // indicator at (0, 2) gives (9, 18).
  const auto leftEdge = [](QWidget& button, QStyle::SubElement element) {
    QStyleOptionButton option;
    option.initFrom(&button);
    const QRect indicator = button.style()->subElementRect(element, &option, &button);
    return button.pos() + QPoint(indicator.left(), indicator.center().y());
  };
  // Worked out once, before the switches, so the points hold only while an appearance changes
  // colours and not the layout. Half the height keeps the fields' points away from their corners.
  const std::vector<std::pair<const char*, QPoint>> edges{
      {"check box", leftEdge(*box, QStyle::SE_CheckBoxIndicator)},
      {"radio button", leftEdge(*radio, QStyle::SE_RadioButtonIndicator)},
      {"text field", text->pos() + QPoint(0, text->height() / 2)},
      {"time field", time->pos() + QPoint(0, time->height() / 2)}};
  for (const Appearance appearance : {Appearance::dark, Appearance::light}) {
    switchTo(appearance);
    const QImage drawn = card.grab().toImage();
    const QColor fill = Theme::color(Theme::Semantic::controlBackground, appearance);
    for (const auto& [name, at] : edges) {
      SCOPED_TRACE(std::string(name) + (appearance == Appearance::dark ? ", dark" : ", light"));
      const QColor edge = drawn.pixelColor(at);
      // Lightness runs from 0 to 255. On a fill of 255 an edge of 225 still passes and one of 226
      // does not. The difference counts either way, so an edge may be lighter or darker than the
      // card.
      EXPECT_GE(std::abs(edge.lightness() - fill.lightness()), 30) << edge.name().toStdString();
    }
  }
}

// A menu's separator line can be seen on the menu in either appearance.
TEST_F(AppearanceSwitch, AMenusSeparatorCanBeSeen) {
  QMenu menu;
  menu.addAction(QStringLiteral("Duplicate"));
  // It needs an action on each side, as QMenu by default hides a separator that comes first or
  // last.
  QAction* separator = menu.addSeparator();
  menu.addAction(QStringLiteral("Delete\u2026"));
  menu.adjustSize();
  for (const Appearance appearance : {Appearance::dark, Appearance::light}) {
    switchTo(appearance);
    SCOPED_TRACE(appearance == Appearance::dark ? "dark" : "light");
    const QImage drawn = menu.grab().toImage();
    const QRect place = menu.actionGeometry(separator);
    // The separator's top row is taken as the menu's ground, and the middle column is followed
    // down from it. Lightnesses of 40, 40, 58 and 40 give 18, which passes; a separator that draws
    // nothing gives 0.
    int farthest = 0;
    for (int y = place.top(); y <= place.bottom(); ++y) {
      farthest = std::max(farthest, std::abs(drawn.pixelColor(place.center().x(), y).lightness() -
                                             drawn.pixelColor(place.center().x(), place.top()).lightness()));
    }
    EXPECT_GE(farthest, 12) << "no line stands apart from the menu";
  }
}

// A filled button is drawn in its own colour, which white text can be read on, in either appearance.
TEST_F(AppearanceSwitch, AFilledButtonIsDrawnInItsColour) {
  QPushButton run(QStringLiteral("Run"));
  Kit::fillWithBrand(run);
  // A fixed size keeps the point sampled below at half the height and inside the button.
  run.resize(120, 30);
  for (const Appearance appearance : {Appearance::dark, Appearance::light}) {
    switchTo(appearance);
    SCOPED_TRACE(appearance == Appearance::dark ? "dark" : "light");
    const QColor shown = run.grab().toImage().pixelColor(8, 15);  // left of the centred text
    expectNear(shown, Theme::color(Theme::ThemeColor::brand, appearance));
  }
}

// A push button's text keeps a comfortable room from its frame on each side, a segment's too.
TEST_F(AppearanceSwitch, AButtonsTextKeepsRoomFromItsFrame) {
  SegmentedChoice providers(SegmentedChoice::Look::segments, QStringLiteral("Provider"));
  std::vector<QPushButton*> buttons{
      qobject_cast<QPushButton*>(providers.add(1, QStringLiteral("Dodo Payments"), QStringLiteral("dodo")))};
  // Owns the buttons that the list above only points to. Each has its own allocation, so the
  // pointers stay good as this vector grows.
  std::vector<std::unique_ptr<QPushButton>> plain;
  for (const char* text : {"Replace Key\u2026", "Keep It As It Is", "Show Plugins Folder", "OK"}) {
    plain.push_back(std::make_unique<QPushButton>(QString::fromUtf8(text)));
    buttons.push_back(plain.back().get());
  }
  for (QPushButton* button : buttons) {
    // Also catches a segment that is not a QPushButton, for which the cast above gives null.
    ASSERT_NE(button, nullptr);
    const int text = button->fontMetrics().horizontalAdvance(button->text());
    // Half the width left over by the text, rounded down: a text of 60 in a hint of 84 leaves 12
    // and passes, while a hint of 83 leaves 11 and fails.
    EXPECT_GE((button->sizeHint().width() - text) / 2, 12) << button->text().toStdString();
  }
}

// The chosen segment is filled with the brand colour, the others drawn as any button.
TEST_F(AppearanceSwitch, TheChosenSegmentIsFilled) {
  SegmentedChoice choice(SegmentedChoice::Look::segments, QStringLiteral("Kind"));
  auto* idea = qobject_cast<QPushButton*>(choice.add(1, QStringLiteral("Idea"), QStringLiteral("idea")));
  auto* problem = qobject_cast<QPushButton*>(choice.add(2, QStringLiteral("Problem"), QStringLiteral("problem")));
  ASSERT_NE(idea, nullptr);
  ASSERT_NE(problem, nullptr);
  // The number is the one given to add(), so this chooses "Idea".
  choice.setChosen(1);
  for (const Appearance appearance : {Appearance::dark, Appearance::light}) {
    switchTo(appearance);
    EXPECT_EQ(idea->palette().color(QPalette::Button), Theme::color(Theme::ThemeColor::brand, appearance));
    // The segment not chosen must keep the application's own button colour and follow it through
    // the switch.
    EXPECT_EQ(problem->palette().color(QPalette::Button), Theme::palette(appearance).color(QPalette::Button));
  }
  // The loop ended in light, hence the light colours below. The choice moves without a switch, so
  // the fill must pass to the other segment at once.
  choice.setChosen(2);
  EXPECT_EQ(problem->palette().color(QPalette::Button), Theme::color(Theme::ThemeColor::brand, Appearance::light));
  EXPECT_EQ(idea->palette().color(QPalette::Button), Theme::palette(Appearance::light).color(QPalette::Button));
  // The segment left behind must return to the usual text colour as well as the usual fill.
  EXPECT_EQ(idea->palette().color(QPalette::ButtonText), Theme::palette(Appearance::light).color(QPalette::ButtonText));
}

}  // namespace
}  // namespace brindlet
