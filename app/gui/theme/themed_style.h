#pragma once
// The style every window is drawn in: Fusion, with the few changes our palettes need.
#include <QProxyStyle>

namespace brindlet::Theme {

// A tool button with this property set to true opens its menu without the small arrow the style
// draws in its corner: its own symbol says that a menu opens.
inline constexpr const char* withoutMenuArrow = "brindletWithoutMenuArrow";

class ThemedStyle final : public QProxyStyle {
 public:
  ThemedStyle();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                         const QWidget* widget) const override;
};

}  // namespace brindlet::Theme
