// Text from a file, an agent or a plugin, shown in each place that shows it, reads back exactly
// as it was written: no markup read, no link made, no "&" taken for a mnemonic.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPushButton>

#include <functional>
#include <memory>

#include "app/app_fixture.h"
#include "base/atomic_file.h"
#include "exchange/macro_exchange.h"
#include "gui/gui_application.h"
#include "gui/kit/menu_text.h"
#include "gui/kit/message_box.h"
#include "gui/kit/plain_label.h"
#include "gui/main_window/macro_row_menu.h"
#include "gui/main_window/main_window_view.h"
#include "gui/shown_text.h"
#include "gui/theme/fonts.h"
#include "gui/tray/menu_filler.h"

namespace brindlet {
namespace {

using testing::accessibleName;
using testing::entryNames;
using testing::shownText;

// The tags are well formed, so a label left to guess its format would take the text for rich text
// and drop them, and the lone "&" would vanish wherever a mnemonic is read.
const QString typed = QStringLiteral("<b>x</b> & <a href=y>z</a>");

class PlainText : public testing::AppFixture {
 public:
  static void SetUpTestSuite() { testing::ensureGuiApplication(); }
  // The window is built over the fixture's app model, so it goes first, and the events its going
  // posts run while the base fixture is still whole.
  ~PlainText() override {
    window.reset();
    testing::runPostedEvents();
  }

  using AppFixture::saveInOrder;
  using AppFixture::start;
  using AppFixture::support;
  using AppFixture::until;
  // Filled only by the place that needs a whole window, and null for the others. The fixture holds
  // it so that it outlives the function that opened it.
  std::unique_ptr<MainWindowView> window;
};

// Where the text is shown, and what is shown there: exactly the text, or a sentence holding it.
struct Place {
  const char* name;
  // True asks for equality, false only that the written text stands somewhere inside what is
  // shown.
  bool whole;
  // Gets the fixture because some places need saved macros and a started app. An empty result
  // means the text was not found, which fails either check since no written text here is empty.
  std::function<QString(PlainText&, const QString& written)> show;
  QString written = typed;
};

// GoogleTest finds this by argument lookup and prints the place's name in a failure instead of the
// bytes of the struct.
void PrintTo(const Place& place, std::ostream* out) { *out << place.name; }

// Fills the box before looking for the label, because Qt's message box makes its informative label
// only once there is informative text. The label belongs to the local box, so its text is read out
// before the box goes.
QString inBox(const std::function<void(Kit::MessageBox&)>& fill, const char* label) {
  Kit::MessageBox box;
  fill(box);
  return shownText(*box.findChild<QLabel*>(QString::fromLatin1(label)));
}

// Each row becomes a test of its own, with its name as the end of the test's name, so names must
// be unique and hold only letters, digits or underscores.
const Place places[] = {
    {"label", true, [](PlainText&, const QString& written) { return shownText(*std::unique_ptr<QLabel>(Kit::label(written))); }},
    {"styledLabel", true,
     [](PlainText&, const QString& written) {
       return shownText(*std::unique_ptr<QLabel>(Kit::label(
           written, {.text = Theme::TextStyle::callout, .secondary = true, .wraps = true, .selectable = true})));
     }},
    {"messageBoxText", true, [](PlainText&, const QString& written) { return inBox([&](auto& box) { box.setText(written); }, "qt_msgbox_label"); }},
    {"messageBoxInformativeText", true,
     [](PlainText&, const QString& written) { return inBox([&](auto& box) { box.setInformativeText(written); }, "qt_msgbox_informativelabel"); }},
    {"messageBoxInformativeLines", true,
     [](PlainText&, const QString& written) {
       return inBox([&](auto& box) { box.setInformativeText(written); }, "qt_msgbox_informativelabel");
     },
     typed + "\n" + typed},
    {"messageBoxButton", true,
     [](PlainText&, const QString& written) {
       Kit::MessageBox box;
       return accessibleName(*box.addButton(written, Kit::MessageBox::AcceptRole));
     }},
    {"menuEntry", true,
     [](PlainText&, const QString& written) {
       QMenu menu;
       menu.addAction(Kit::menuText(written));
       return entryNames(menu).value(0);
     }},
    {"trayMenu", true,
     [](PlainText&, const QString& written) {
       QMenu menu;
       // The callback does nothing, as the entry is read and never triggered.
       TrayMenu::fill(menu, {{.kind = TrayMenu::Item::Kind::button, .text = written.toStdString()}},
                      [](const TrayMenu::Item&, bool) {});
       return entryNames(menu).value(0);
     }},
    {"rowMenuFolder", true,
     [](PlainText& test, const QString& written) {
       Macro filed;
       filed.folder = written.toStdString();
       const Macro loose;
       // The menu is opened for the loose macro, so the folder's name has to come from the other
       // one, which was saved before the app started.
       test.saveInOrder({filed, loose});
       AppModel& app = test.start();
       std::unique_ptr<QMenu> menu(macroRowMenu(app, loose, app.now(), {}, nullptr));
       for (QMenu* folders : menu->findChildren<QMenu*>()) {
         for (const QString& name : entryNames(*folders)) {
           // Looks for a fragment rather than the whole text, so a damaged name still comes back
           // and shows in the failure: with only its "&" lost, the entry still holds "href" and
           // then differs from what was written.
           if (name.contains(QStringLiteral("href"))) return name;
         }
       }
       return QString();
     }},
    {"problemsAlert", false,
     [](PlainText& test, const QString& written) {
       test.saveInOrder({});
       AppModel& app = test.start();
       app.session().setShowOnboarding(false);
       test.window = std::make_unique<MainWindowView>(app, ViewServices{});
       test.window->show();
       Macro refused;
       // The text under test is the macro's name, which goes through the proposed file before the
       // alert shows it.
       refused.name = written.toStdString();
       refused.actions = {Step{.type = "shell", .name = "shell1"}};
       const auto file = test.support / "offer.brindlet";
       AtomicFile::write(file, MacroExchange::propose(refused, std::nullopt, "Agent"));
       app.offers().offerImport(file);
       QLabel* shown = nullptr;
       // The alert is a top-level window of its own, so it is sought among all of them by object
       // name. The predicate leaves the label in shown, which stays null if the wait runs out.
       test.until([&] {
         for (QWidget* top : QApplication::topLevelWidgets()) {
           if (top->objectName() == "problems-alert" && top->isVisible()) {
             shown = top->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
           }
         }
         return shown != nullptr;
       });
       return shown != nullptr ? shownText(*shown) : QString();
     }},
};

class PlainTextIn : public PlainText, public ::testing::WithParamInterface<Place> {};

TEST_P(PlainTextIn, ReadsBackAsTyped) {
  const QString& written = GetParam().written;
  const QString shown = GetParam().show(*this, written);
  // For "messageBoxInformativeLines" both lines and the break between them must match; for
  // "problemsAlert" the alert's own words may stand around the name.
  if (GetParam().whole) {
    EXPECT_EQ(shown, written);
  } else {
    EXPECT_TRUE(shown.contains(written)) << shown.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Places, PlainTextIn, ::testing::ValuesIn(places),
                         [](const ::testing::TestParamInfo<Place>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brindlet
