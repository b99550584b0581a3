#pragma once
// The mark inside the application's windows: a circle `diameter` points across, sized by the
// shorter side when the widget is not square. Decoration only.
#include <QWidget>

namespace brindlet {

class MarkView final : public QWidget {
 public:
  explicit MarkView(double diameter, QWidget* parent = nullptr);

  double diameter() const { return diameter_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double diameter_;
};

}  // namespace brindlet
