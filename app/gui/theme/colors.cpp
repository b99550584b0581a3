/*
 * Looks colours up by enum value in two tables of light and dark pairs, and builds the
 * application's palette from them. Drawing code goes the other way: `appearanceOf` infers the
 * appearance from the window colour that `palette` set, so no appearance is stored here. `onRow`
 * likewise relies on the palette's highlighted-text colour.
 */
#include "gui/theme/colors.h"

#include <QStyleOptionViewItem>
#include <QWidget>

#include <array>

namespace brindlet::Theme {

namespace {

struct Pair {
  QRgb light;
  QRgb dark;
};

// In ThemeColor's order; the last row is the brand colour.
constexpr std::array<Pair, 14> named{{
    {qRgb(0, 122, 255), qRgb(10, 132, 255)},    // blue
    {qRgb(88, 86, 214), qRgb(94, 92, 230)},     // indigo
    {qRgb(175, 82, 222), qRgb(191, 90, 242)},   // purple
    {qRgb(255, 45, 85), qRgb(255, 55, 95)},     // pink
    {qRgb(255, 59, 48), qRgb(255, 69, 58)},     // red
    {qRgb(255, 149, 0), qRgb(255, 159, 10)},    // orange
    {qRgb(255, 204, 0), qRgb(255, 214, 10)},    // yellow
    {qRgb(52, 199, 89), qRgb(48, 209, 88)},     // green
    {qRgb(0, 199, 190), qRgb(99, 230, 226)},    // mint
    {qRgb(48, 176, 199), qRgb(64, 200, 224)},   // teal
    {qRgb(50, 173, 230), qRgb(100, 210, 255)},  // cyan
    {qRgb(162, 132, 94), qRgb(172, 142, 104)},  // brown
    {qRgb(142, 142, 147), qRgb(152, 152, 157)}, // gray
    {qRgb(109, 74, 255), qRgb(143, 123, 255)},  // brand
}};

// In Semantic's order.
constexpr std::array<Pair, 9> semantic{{
    {qRgba(0, 0, 0, 217), qRgba(255, 255, 255, 217)},  // primary text
    {qRgba(0, 0, 0, 128), qRgba(255, 255, 255, 140)},  // secondary text
    {qRgba(0, 0, 0, 66), qRgba(255, 255, 255, 64)},    // tertiary text
    {qRgb(236, 236, 236), qRgb(40, 40, 42)},           // window background
    {qRgb(255, 255, 255), qRgb(30, 30, 32)},           // control background
    {qRgba(0, 0, 0, 26), qRgba(255, 255, 255, 26)},    // separator
    {qRgb(255, 255, 255), qRgb(255, 255, 255)},        // on a tint
    {qRgba(0, 0, 0, 10), qRgba(0, 0, 0, 10)},          // card shadow
    {qRgba(0, 0, 0, 26), qRgba(0, 0, 0, 26)},          // raised card shadow
}};

// `fromRgba` keeps the alpha of the semantic rows, which `QColor`'s constructor from a `QRgb`
// would drop. Rows written with `qRgb` come out opaque.
QColor pick(const Pair& pair, Appearance appearance) {
  return QColor::fromRgba(appearance == Appearance::dark ? pair.dark : pair.light);
}

}  // namespace

QColor color(ThemeColor which, Appearance appearance) {
  // The enumerator's value is the row's index, so a change to the enum's order needs the same
  // change in the table.
  return pick(named[static_cast<std::size_t>(which)], appearance);
}

QColor color(Semantic role, Appearance appearance) {
  return pick(semantic[static_cast<std::size_t>(role)], appearance);
}

QPalette palette(Appearance appearance) {
  const QColor window = color(Semantic::windowBackground, appearance);
  const QColor base = color(Semantic::controlBackground, appearance);
  // Text in the palette is opaque: the semantic colours laid over the window.
  const auto over = [&](Semantic role) {
    const QColor top = color(role, appearance);
    const double a = top.alphaF();
    // Each channel is mixed by the text's alpha. Light primary text is black at 217/255, about
    // 0.85, over 236: 236 × 0.15 gives about 35, a dark opaque gray.
    return QColor::fromRgbF(top.redF() * a + window.redF() * (1 - a), top.greenF() * a + window.greenF() * (1 - a),
                            top.blueF() * a + window.blueF() * (1 - a));
  };
  const QColor text = over(Semantic::primaryText), dim = over(Semantic::secondaryText);
  const QColor faint = over(Semantic::tertiaryText);
  const QColor accent = color(ThemeColor::brand, appearance);
  // The constructor also fills the bevel shades (light, dark, mid) that the calls below don't
  // name. Its third to fifth arguments are those shades, its second the button, which is replaced
  // below.
  QPalette result(text, window, window.lighter(115), window.darker(130), window.darker(115), text, base);
  result.setColor(QPalette::Window, window);
  result.setColor(QPalette::WindowText, text);
  result.setColor(QPalette::Base, base);
  result.setColor(QPalette::AlternateBase, window);
  result.setColor(QPalette::Text, text);
  // Buttons stand out from the window in both appearances: white on 236 in light, and in dark a
  // brightness of 42 raised by 1.3 to about 55.
  result.setColor(QPalette::Button, appearance == Appearance::dark ? window.lighter(130) : base);
  result.setColor(QPalette::ButtonText, text);
  result.setColor(QPalette::PlaceholderText, dim);
  result.setColor(QPalette::ToolTipBase, base);
  result.setColor(QPalette::ToolTipText, text);
  result.setColor(QPalette::Highlight, accent);
  result.setColor(QPalette::HighlightedText, Qt::white);
  result.setColor(QPalette::Link, accent);
  // Must come after the calls above: `setColor` without a group writes all groups, and would
  // replace the disabled colours set here.
  for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
    result.setColor(QPalette::Disabled, role, faint);
  }
  return result;
}

Appearance appearanceOf(const QWidget& widget) {
  // The two window backgrounds lie far to either side of the limit: 236 in light, about 41 in
  // dark. A new background must stay on its side, or widgets would resolve the wrong form of each
  // colour.
  return widget.palette().color(QPalette::Window).lightness() < 128 ? Appearance::dark : Appearance::light;
}

Appearance appearanceOf(const QStyleOptionViewItem& option) {
  return option.widget != nullptr ? appearanceOf(*option.widget) : Appearance::light;
}

QColor onRow(const QColor& colour, const QStyleOptionViewItem& option) {
  if (!(option.state & QStyle::State_Selected)) return colour;
  // The highlighted-text colour is opaque white in our palette, so the result has just `colour`'s
  // alpha: light secondary text at 128/255 becomes white at about 0.5.
  return faded(option.palette.color(QPalette::HighlightedText), colour.alphaF());
}

// Multiplies the alpha the colour already has instead of replacing it: 0.5 faded by 0.5 gives
// 0.25.
QColor faded(QColor colour, double opacity) {
  colour.setAlphaF(static_cast<float>(colour.alphaF() * opacity));
  return colour;
}

}  // namespace brindlet::Theme
