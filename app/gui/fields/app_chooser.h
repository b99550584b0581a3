#pragma once
// The window-modal list of the installed apps that the app field's "Choose from Applications…"
// opens: each app by icon and name; "Choose" (or a double click) takes the selected one. The
// list is read again as it opens: an app installed meanwhile appears once the catalogue has it.
#include <QDialog>

#include <string>

#include "gui/fields/app_images.h"

class QListWidget;

namespace brindlet {

class AppChooser final : public QDialog {
  Q_OBJECT

 public:
  explicit AppChooser(AppImages& apps, QWidget* parent);

  // The id of the app selected, empty when none is.
  QString chosen() const;
  QListWidget* list() const { return list_; }

 private:
  // The installed apps as the catalogue last read them, the selected one kept selected.
  void fill();

  AppImages& apps_;
  QListWidget* list_ = nullptr;
};

}  // namespace brindlet
