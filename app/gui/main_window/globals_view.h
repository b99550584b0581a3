#pragma once
// The main window's page of global variables: one row per global, by name, and a bar at the
// bottom that adds one ("Add" stays disabled for a name that isn't an identifier or is taken).
// The rows follow the list model by name, each updated in place. A standalone widget: the
// main window puts it in its detail column while the sidebar's selection is the variables.
#include <QWidget>

#include <vector>

class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace brindlet {

class AppModel;
class GlobalRow;
class GlobalsModel;

class GlobalsView final : public QWidget {
 public:
  explicit GlobalsView(AppModel& app, QWidget* parent = nullptr);

  GlobalsModel& model() { return *model_; }

 private:
  void insertRows(int first, int last);
  void removeRows(int first, int last);
  void changeRows(int first, int last);
  void add();
  void refresh();

  GlobalsModel* model_;
  QStackedWidget* pages_;
  QVBoxLayout* column_;
  std::vector<GlobalRow*> rows_;
  QLineEdit* newName_;
  QLineEdit* newValue_;
  QPushButton* add_;
};

}  // namespace brindlet
