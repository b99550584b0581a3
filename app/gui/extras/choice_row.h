#pragma once
// One answer the first-run guide offers: a badge, a title and a tick on a rounded card that
// takes the click as a whole; while chosen, it is tinted and shows its detail below. It is one
// of its page's exclusive buttons: a radio button to assistive technology (checked as chosen,
// chosen by its Toggle action), taking the keyboard focus, chosen with Space or the arrows,
// and ringed apart from its edge while it has the focus, so focus and choice look different. Return goes on to the guide's default button.
#include <QAbstractButton>

#include <functional>
#include <string>

#include "core/theme/theme_rules.h"

class QLabel;

namespace brindlet {

class IconBadge;

class ChoiceRow final : public QAbstractButton {
  Q_OBJECT

 public:
  // `detail` may be null; it is shown, indented, only while the row is chosen, and comes after
  // the row in the Tab order (`putBeforeDetail`). `select` is told each time the row becomes chosen, however.
  ChoiceRow(const std::string& icon, Theme::ThemeColor tint, const QString& title, QWidget* detail,
            std::function<void()> select, QWidget* parent = nullptr);

  // Checks the row without telling `select`; its page's other rows go unchecked.
  void setChosen();
  // Puts the detail's controls right after the row in the window's focus chain. The detail is
  // made before the row, so its controls come first until then; called once the row has its
  // place in the window (moving a page into its window orders its chain again).
  void putBeforeDetail();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void showChosen(bool chosen);
  void drawTick();

  std::string icon_;
  Theme::ThemeColor tint_;
  IconBadge* badge_ = nullptr;
  QLabel* tick_ = nullptr;
  QWidget* detail_ = nullptr;
  std::function<void()> select_;
  bool quiet_ = false;
};

}  // namespace brindlet
