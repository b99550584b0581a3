#pragma once
// A box behind a few rows (the snooze banner, an update's notes): a rounded rectangle of the
// text colour at 5 %, taken at each drawing so it follows the appearance.
#include <QFrame>

namespace brindlet::Kit {

class WashedBox final : public QFrame {
 public:
  explicit WashedBox(double radius, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double radius_;
};

}  // namespace brindlet::Kit
