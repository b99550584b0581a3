#pragma once
// One example of the gallery: its badge, title and detail on a rounded card that takes the click
// as a whole and turns to the brand colour while the pointer is over it.
#include <QAbstractButton>

#include "templates/macro_template.h"

namespace brindlet {

class TemplateCard final : public QAbstractButton {
 public:
  explicit TemplateCard(const MacroTemplate& example, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hovering() const { return hovering_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool hovering_ = false;
};

}  // namespace brindlet
