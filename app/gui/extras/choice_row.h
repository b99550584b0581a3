#pragma once
// One answer the first-run guide offers: a badge, a title and a tick on a rounded card that
// takes the click as a whole; while chosen, it is tinted and shows its detail below.
#include <QFrame>

#include <functional>
#include <string>

#include "core/theme/theme_rules.h"

class QLabel;

namespace brindlet {

class IconBadge;

class ChoiceRow final : public QFrame {
 public:
  // `detail` may be null; it is shown, indented, only while the row is chosen.
  ChoiceRow(const std::string& icon, Theme::ThemeColor tint, const QString& title, QWidget* detail,
            std::function<void()> select, QWidget* parent = nullptr);

  void setSelected(bool selected);
  bool isSelected() const { return selected_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void drawTick();

  std::string icon_;
  Theme::ThemeColor tint_;
  IconBadge* badge_ = nullptr;
  QLabel* tick_ = nullptr;
  QWidget* detail_ = nullptr;
  std::function<void()> select_;
  bool selected_ = false;
};

}  // namespace brindlet
