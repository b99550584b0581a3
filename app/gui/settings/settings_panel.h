#pragma once
// The rounded panels of the settings pages: a card on the control background with a hairline
// border, or a faint wash of the text colour for notices and step lists. Colours are resolved at
// each drawing, so panels follow the appearance.
#include <QLabel>
#include <QWidget>

#include <optional>
#include <string>

#include "core/theme/theme_rules.h"
#include "gui/theme/fonts.h"

namespace brindlet {

class SettingsPanel final : public QWidget {
 public:
  enum class Fill { card, wash };
  SettingsPanel(Fill fill, double washOpacity = 0.05, QWidget* parent = nullptr);
  // The border in that tint (at 70 %), or the separator colour.
  void setAlert(std::optional<Theme::ThemeColor> tint);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Fill fill_;
  double washOpacity_;
  std::optional<Theme::ThemeColor> alert_;
};

// A symbol before a wrapping text, as one label row: the symbol in the text's colour.
class SymbolLabel final : public QWidget {
 public:
  SymbolLabel(std::string symbol, const std::string& text, Theme::TextStyle style, QWidget* parent = nullptr);
  // Tinted, or in the secondary text colour when nothing.
  void set(const std::string& symbol, const std::string& text, std::optional<Theme::ThemeColor> tint);
  void setSecondary(bool secondary);
  QLabel* text() const { return text_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void refresh();

  std::string symbol_;
  std::optional<Theme::ThemeColor> tint_;
  bool secondary_ = true;
  QLabel* icon_;
  QLabel* text_;
};

}  // namespace brindlet
