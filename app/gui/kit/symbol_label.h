#pragma once
// A symbol before a wrapping text, as one label row, the symbol in the text's colour: a status
// line, a notice's title. It follows the appearance.
#include <QLabel>
#include <QWidget>

#include <optional>
#include <string>

#include "core/theme/theme_rules.h"
#include "gui/theme/fonts.h"

namespace brindlet {

class SymbolLabel final : public QWidget {
  Q_OBJECT

 public:
  SymbolLabel(std::string symbol, const std::string& text, Theme::TextStyle style, QWidget* parent = nullptr);
  // Tinted, or in the secondary text colour when nothing.
  void set(const std::string& symbol, const std::string& text, std::optional<Theme::ThemeColor> tint);
  void setSecondary(bool secondary);
  QLabel* text() const { return text_; }

 private:
  void refresh();

  std::string symbol_;
  std::optional<Theme::ThemeColor> tint_;
  bool secondary_ = true;
  QLabel* icon_;
  QLabel* text_;
};

}  // namespace brindlet
