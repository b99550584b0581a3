#pragma once
// One line of the permission banner: the permission's symbol, its name over how far it is
// granted, and the button that asks for it, beside the words while they fit on their lines
// beside it, else under them, so a narrow column keeps the button in view.
#include <QWidget>

#include <functional>
#include <optional>

#include "permissions/permission.h"

class QGridLayout;
class QLabel;
class QPushButton;

namespace brindlet {

class PermissionRow final : public QWidget {
 public:
  // `button` is the asking button's text, none for a permission that can't be asked for here;
  // `ask` is what it does.
  PermissionRow(const Permission& permission, const QString& state, const std::optional<QString>& button,
                std::function<void()> ask, QWidget* parent = nullptr);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The width the row needs with the button beside the words, each of them on one line.
  int besideWidth() const;
  void placeButton();

  QGridLayout* grid_;
  QLabel* icon_;
  QLabel* name_;
  QLabel* state_;
  QPushButton* button_ = nullptr;
  bool buttonBeside_ = true;
};

}  // namespace brindlet
