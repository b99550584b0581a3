#pragma once
// A symbol in white on a tile of its tint: the face of cards, picker rows and macros.
#include <QWidget>

#include <string>

#include "core/theme/theme_rules.h"

namespace brindlet {

class IconBadge final : public QWidget {
  Q_OBJECT

 public:
  IconBadge(std::string symbol, Theme::ThemeColor tint, int size, QWidget* parent = nullptr);
  void setSymbol(const std::string& symbol, Theme::ThemeColor tint);

  // Draws a badge of `size` at `topLeft`, for views that paint their rows themselves.
  static void paint(QPainter& painter, QPointF topLeft, int size, const std::string& symbol, const QColor& tint);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::string symbol_;
  Theme::ThemeColor tint_;
};

}  // namespace brindlet
