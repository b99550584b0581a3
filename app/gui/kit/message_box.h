#pragma once
// The windows' message box, whose texts are shown as written: its text as plain text, its
// buttons' "&" as itself, and its informative text, which Qt reads as rich text whenever it
// looks like markup (whatever the text format), escaped first.
#include <QMessageBox>

namespace brindlet::Kit {

class MessageBox final : public QMessageBox {
 public:
  explicit MessageBox(QWidget* parent = nullptr);

  using QMessageBox::addButton;
  QPushButton* addButton(const QString& text, ButtonRole role);
  void setInformativeText(const QString& text);
};

}  // namespace brindlet::Kit
