// The guide's answers as drawn: a chosen one is tinted, a focused one is ringed apart from its
// card, whose edge stays that of an answer not chosen, so the keyboard's place never looks
// like a choice.
#include "gui/extras/choice_row.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "gui/gui_application.h"
#include "gui/ringed.h"
#include "gui/theme/appearance.h"
#include "gui/theme/colors.h"

namespace brindlet {
namespace {

TEST(ChoiceRow, AFocusedAnswerIsRingedApartAndAChosenOneTinted) {
  testing::ensureGuiApplication();
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  const auto answer = [&](const QString& title) {
    auto* row = new ChoiceRow("bell.badge.fill", Theme::ThemeColor::blue, title, nullptr, {}, &window);
    column->addWidget(row);
    return row;
  };
  ChoiceRow* plain = answer(QStringLiteral("Plain"));
  ChoiceRow* chosen = answer(QStringLiteral("Chosen"));
  ChoiceRow* focused = answer(QStringLiteral("Focused"));
  chosen->setChosen();
  window.resize(400, 300);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  focused->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([&] { return focused->hasFocus(); }));

  const QColor brand = Theme::color(Theme::ThemeColor::brand, Theme::appearanceOf(window));
  const auto drawn = [](ChoiceRow* row) { return row->grab().toImage(); };
  const auto ringed = [&](ChoiceRow* row) {
    const QImage image = drawn(row);
    return testing::isRingColour(image.pixelColor(image.width() / 2, 1), brand) &&
           testing::isRingColour(image.pixelColor(1, image.height() / 2), brand);
  };
  EXPECT_TRUE(ringed(focused));
  EXPECT_FALSE(ringed(chosen));
  EXPECT_FALSE(ringed(plain));

  // The card's edge: the first pixel from the left, half-way down, that isn't the background.
  const QImage plainImage = drawn(plain);
  const QColor background = plainImage.pixelColor(0, 0);
  const int middle = plainImage.height() / 2;
  int edge = 0;
  while (edge < plainImage.width() / 2 && plainImage.pixelColor(edge, middle) == background) ++edge;
  ASSERT_LT(edge, plainImage.width() / 2);
  EXPECT_EQ(drawn(focused).pixelColor(edge, middle), plainImage.pixelColor(edge, middle))
      << "the focused answer's edge is that of one not chosen";
  EXPECT_NE(drawn(chosen).pixelColor(edge, middle), plainImage.pixelColor(edge, middle));
  // Inside the card, above its content: tinted only where chosen.
  const QPoint inside(plainImage.width() / 2, edge + 3);
  EXPECT_EQ(drawn(focused).pixelColor(inside), plainImage.pixelColor(inside));
  EXPECT_NE(drawn(chosen).pixelColor(inside), plainImage.pixelColor(inside));
}

}  // namespace
}  // namespace brindlet
