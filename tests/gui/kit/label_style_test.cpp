// A label's style sets what it names and leaves the rest as a plain label has it, so a label
// made with a style draws exactly as one whose properties were set by hand.
#include <gtest/gtest.h>

#include <memory>

#include "gui/gui_application.h"
#include "gui/kit/plain_label.h"
#include "gui/theme/fonts.h"

namespace brindlet {
namespace {

// Compares labels made by the kit's factory with and without a style. The first test passes an
// empty style and expects the same properties as a label made with none; the second sets every
// field used here and reads each back from the widget. Both expect plain text format, whatever the
// style.
TEST(KitLabelStyle, AnEmptyStyleLeavesThePlainLabelAsItIs) {
  testing::ensureGuiApplication();
  const std::unique_ptr<QLabel> plain(Kit::label(QStringLiteral("x")));
  const std::unique_ptr<QLabel> styled(Kit::label(QStringLiteral("x"), Kit::LabelStyle{}));
  // Qt raises these attributes when a font or palette is set on the widget itself, even one equal
  // to the inherited, so comparing values alone would miss it.
  EXPECT_FALSE(styled->testAttribute(Qt::WA_SetFont));
  EXPECT_FALSE(styled->testAttribute(Qt::WA_SetPalette));
  EXPECT_EQ(styled->foregroundRole(), plain->foregroundRole());
  EXPECT_EQ(styled->wordWrap(), plain->wordWrap());
  EXPECT_EQ(styled->textInteractionFlags(), plain->textInteractionFlags());
  EXPECT_EQ(styled->alignment(), plain->alignment());
  EXPECT_EQ(styled->textFormat(), Qt::PlainText);
}

TEST(KitLabelStyle, EachNamedPropertyLands) {
  testing::ensureGuiApplication();
  // Each value differs from a QLabel's default, so a field that was ignored shows up below.
  const std::unique_ptr<QLabel> label(Kit::label(QStringLiteral("x"), {.text = Theme::TextStyle::caption,
                                                                       .weight = QFont::Bold,
                                                                       .monospaced = true,
                                                                       .secondary = true,
                                                                       .wraps = true,
                                                                       .selectable = true,
                                                                       .alignment = Qt::AlignCenter}));
  EXPECT_EQ(label->font(), Theme::font(Theme::TextStyle::caption, QFont::Bold, true));
  // Secondary text is a palette role and not a fixed colour, so it changes with the palette.
  EXPECT_EQ(label->foregroundRole(), QPalette::PlaceholderText);
  EXPECT_TRUE(label->wordWrap());
  EXPECT_EQ(label->textInteractionFlags(), Qt::TextSelectableByMouse);
  EXPECT_EQ(label->alignment(), Qt::AlignCenter);
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

}  // namespace
}  // namespace brindlet
