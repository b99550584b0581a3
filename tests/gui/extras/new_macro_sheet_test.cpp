// The New Macro sheet on screen: the audience segment is stored, typing filters the cards and
// headings, a card or Start from Blank creates one macro and closes the sheet, and Return and
// Escape create nothing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include "gui/assistive_toggle.h"
#include "gui/extras/new_macro_sheet.h"
#include "gui/gui_application.h"
#include "gui/ringed.h"
#include "gui/theme/colors.h"

namespace brindlet {
namespace {

// Drives a real NewMacroSheet over the built-in Registry and watches the two ways it reaches its
// owner: the audience binding, which reads and writes a plain string here, and the creation
// callback, which appends the example's id to a list. The tests act on child widgets found by
// object name, then compare the string, the list and the cards left in the sheet.
// ensureGuiApplication has to run before a TemplateSheet is made, since widgets need an
// application object. Typing is followed by waiting checks, so the list may be rebuilt after the
// key events return.
struct TemplateSheet {
  std::string audience = "everyone";
  std::vector<std::string> created;
  // Declared after the string and the list because its callbacks use both: they are constructed
  // before the sheet and outlive it. The callbacks hold `this`, so the struct has to stay where it
  // was made.
  NewMacroSheet sheet{Registry(),
                      Binding<std::string>([this] { return audience; }, [this](const std::string& raw) { audience = raw; }),
                      [this](const MacroTemplate& example) { created.push_back(example.id); }};

  QLineEdit* search() { return sheet.findChild<QLineEdit*>(QStringLiteral("search")); }
  std::vector<std::string> cards() {
    std::vector<std::string> shown;
    // The pattern leaves out Start from Blank, whose name lacks the prefix. findChildren ignores
    // visibility, so a card that the filter merely hid would still be listed.
    for (auto* card : sheet.findChildren<QAbstractButton*>(QRegularExpression(QStringLiteral("^template\\.")))) {
      // The prefix "template." is nine characters long, so "template.stretch" gives "stretch".
      shown.push_back(card->objectName().mid(9).toStdString());
    }
    return shown;
  }
};

TEST(NewMacroSheet, StoresTheAudienceAndFiltersAsThePersonTypes) {
  testing::ensureGuiApplication();
  TemplateSheet s;
  s.sheet.show();
  // The full list, with no audience or words narrowing it. The screen reader test below uses the
  // same number as its upper bound, so a change in the number of examples changes both.
  EXPECT_EQ(s.cards().size(), 29U);
  QTest::mouseClick(s.sheet.findChild<QAbstractButton*>(QStringLiteral("audience.sellers")), Qt::LeftButton);
  EXPECT_EQ(s.audience, "sellers");
  QTest::keyClicks(s.search(), QStringLiteral("sale"));
  // The order counts as well as the set. The extra parentheses keep the commas inside the braces
  // from splitting the macro's arguments.
  QTRY_COMPARE(s.cards(), (std::vector<std::string>{"salesLog", "postSale"}));
  // A heading stays only while a card under it matches; one without any has to leave the widget
  // tree, as hiding it would still let findChild find it.
  EXPECT_NE(s.sheet.findChild<QWidget*>(QStringLiteral("group.Money")), nullptr);
  EXPECT_EQ(s.sheet.findChild<QWidget*>(QStringLiteral("group.Files")), nullptr);
  s.search()->setText(QStringLiteral("zzz"));
  QTRY_VERIFY(s.cards().empty());
  auto* empty = s.sheet.findChild<QLabel*>(QStringLiteral("emptyMessage"));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->text(), QStringLiteral("No examples match \u201Czzz\u201D for freelancers and sellers. Try Everyone."));
  // Return in the search field must not press one of the sheet's buttons when nothing matches: the
  // sheet stays open and the list of created macros stays empty.
  QTest::keyClick(s.search(), Qt::Key_Return);
  EXPECT_TRUE(s.sheet.isVisible());
  EXPECT_TRUE(s.created.empty());
}

TEST(NewMacroSheet, AnAudienceChosenByAScreenReaderIsStoredAndNarrowsTheList) {
  testing::ensureGuiApplication();
  TemplateSheet s;
  s.sheet.show();
  auto* sellers = s.sheet.findChild<QAbstractButton*>(QStringLiteral("audience.sellers"));
  EXPECT_EQ(sellers->accessibleDescription(), QStringLiteral("Show examples for"));
  // The choice has to reach the binding by this route too, not only by the mouse click of the test
  // above.
  testing::toggleAsAScreenReaderDoes(*sellers);
  EXPECT_EQ(s.audience, "sellers");
  QTRY_VERIFY(s.cards().size() < 29U);
}

TEST(NewMacroSheet, AStoredAudienceIsShownAndAnUnknownOneShowsEveryone) {
  testing::ensureGuiApplication();
  // "nobody" is no audience the sheet knows, so it falls back to the Everyone segment. The setter
  // drops what it is given, which leaves only the reading of a stored value under test.
  for (const auto& [stored, checked] : std::vector<std::pair<std::string, QString>>{
           {"creators", "audience.creators"}, {"nobody", "audience.everyone"}}) {
    NewMacroSheet sheet(Registry(), Binding<std::string>([&] { return stored; }, [](const std::string&) {}),
                        [](const MacroTemplate&) {});
    EXPECT_TRUE(sheet.findChild<QAbstractButton*>(checked)->isChecked()) << stored;
  }
}

TEST(NewMacroSheet, ACardOrBlankCreatesOneMacroAndClosesWhileEscapeCreatesNothing) {
  testing::ensureGuiApplication();
  {
    TemplateSheet s;
    s.sheet.show();
    QTest::mouseClick(s.sheet.findChild<QAbstractButton*>(QStringLiteral("template.stretch")), Qt::LeftButton);
    EXPECT_EQ(s.created, std::vector<std::string>{"stretch"});
    EXPECT_FALSE(s.sheet.isVisible());
    EXPECT_EQ(s.sheet.result(), QDialog::Accepted);
  }
  {
    TemplateSheet s;
    s.sheet.show();
    QTest::mouseClick(s.sheet.findChild<QAbstractButton*>(QStringLiteral("startFromBlank")), Qt::LeftButton);
    // Start from Blank uses the same callback as the cards, with an example whose id is "blank".
    EXPECT_EQ(s.created, std::vector<std::string>{"blank"});
    EXPECT_FALSE(s.sheet.isVisible());
  }
  {
    TemplateSheet s;
    s.sheet.show();
    // Sent to the search field, not to the sheet: Escape has to close the sheet while the person
    // is typing.
    QTest::keyClick(s.search(), Qt::Key_Escape);
    EXPECT_FALSE(s.sheet.isVisible());
    EXPECT_TRUE(s.created.empty());
  }
}

// The card with the keyboard's focus is ringed in the brand colour along its edge; the others are not.
TEST(NewMacroSheet, TheCardWithTheFocusIsRinged) {
  testing::ensureGuiApplication();
  TemplateSheet s;
  s.sheet.show();
  s.sheet.activateWindow();
  // Qt gives a widget keyboard focus only in the active window, so without this wait hasFocus()
  // below could stay false.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&s.sheet));
  auto* focused = s.sheet.findChild<QAbstractButton*>(QStringLiteral("template.stretch"));
  auto* other = s.sheet.findChild<QAbstractButton*>(QStringLiteral("template.") + QString::fromStdString(s.cards().back()));
  ASSERT_NE(focused, other);
  const QColor brand = Theme::color(Theme::ThemeColor::brand, Theme::appearanceOf(*focused));
  // Looks one pixel in from the top edge and from the left edge, each at its middle and so away
  // from the corners. In a 200 by 80 image those are the pixels (100, 1) and (1, 40), and both
  // must have the ring's colour.
  const auto ringed = [&](QAbstractButton* card) {
    const QImage drawn = card->grab().toImage();
    return testing::isRingColour(drawn.pixelColor(drawn.width() / 2, 1), brand) &&
           testing::isRingColour(drawn.pixelColor(1, drawn.height() / 2), brand);
  };
  // Focus is given for the reason the Tab key gives, so the card sees it as coming from the
  // keyboard.
  focused->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([&] { return focused->hasFocus(); }));
  EXPECT_TRUE(ringed(focused));
  EXPECT_FALSE(ringed(other));
}

}  // namespace
}  // namespace brindlet
