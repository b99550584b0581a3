#pragma once
// The rounded panels of the settings pages: a card on the control background with a hairline
// border, or a faint wash of the text colour for notices and step lists. Colours are resolved at
// each drawing, so panels follow the appearance.
#include <QWidget>

#include <optional>

#include "core/theme/theme_rules.h"

namespace brindlet {

class SettingsPanel final : public QWidget {
  Q_OBJECT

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

}  // namespace brindlet
