#pragma once
// The windows' message box, whose texts are shown as written: its text as plain text, its
// buttons' "&" as itself, and its informative text, which Qt reads as rich text whenever it
// looks like markup (whatever the text format), escaped first. It is as wide as the desktop's
// message boxes, however short its words.
#include <QMessageBox>
#include <QPointer>

class QLayout;

namespace brindlet::Kit {

class MessageBox final : public QMessageBox {
 public:
  explicit MessageBox(QWidget* parent = nullptr);

  using QMessageBox::addButton;
  QPushButton* addButton(const QString& text, ButtonRole role);
  void setInformativeText(const QString& text);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QPointer<QLayout> widened_;  // the layout given the box's width (Qt lays the box out anew on changes)
};

}  // namespace brindlet::Kit
