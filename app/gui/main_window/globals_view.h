#pragma once
// The main window's page of global variables: one row per global, by name (made as it comes
// into view), and a bar at the bottom that adds one ("Add" stays disabled for a name that isn't
// an identifier or is taken). A standalone widget: the
// main window puts it in its detail column while the sidebar's selection is the variables.
#include <QWidget>

class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace brindlet {

class AppModel;
class GlobalsColumn;
class GlobalsModel;

class GlobalsView final : public QWidget {
 public:
  explicit GlobalsView(AppModel& app, QWidget* parent = nullptr);

  GlobalsModel& model() { return *model_; }
  GlobalsColumn& column() { return *column_; }

 private:
  void add();
  void refresh();

  GlobalsModel* model_;
  QStackedWidget* pages_;
  GlobalsColumn* column_;
  QLineEdit* newName_;
  QLineEdit* newValue_;
  QPushButton* add_;
};

}  // namespace brindlet
