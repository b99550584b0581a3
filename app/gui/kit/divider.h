#pragma once
// A one-pixel line across a card, a sheet or a panel, in the theme's separator colour of the
// appearance it is drawn in.
#include <QWidget>

namespace brindlet::Kit {

class Divider final : public QWidget {
 public:
  explicit Divider(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace brindlet::Kit
