#pragma once
// The main window's page of what the macros did: the runs since the application started,
// newest first, each a row that opens (by a click anywhere on it) onto its error, its steps'
// logs and its returned value; "Clear" takes away the runs that have ended. Ctrl+C (or the
// context menu's Copy) copies the chosen line's text. A standalone widget: the main window
// puts it in its detail column while the sidebar's selection is the activity.
#include <QWidget>

class QPushButton;
class QStackedWidget;
class QTreeView;

namespace brindlet {

class ActivityModel;
class AppModel;

class ActivityView final : public QWidget {
 public:
  explicit ActivityView(AppModel& app, QWidget* parent = nullptr);

  ActivityModel& model() { return *model_; }
  QTreeView& list() { return *list_; }

 private:
  void showState();
  void copyCurrent();

  ActivityModel* model_;
  QTreeView* list_;
  QStackedWidget* pages_;
  QPushButton* clear_;
};

}  // namespace brindlet
