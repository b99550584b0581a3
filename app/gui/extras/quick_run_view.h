#pragma once
// The quick-run palette's content: the search field over the ranked macros. The arrows move
// the selection, Return (or a click on a row) runs the selected macro and closes the palette,
// Escape closes it. The palette's frame is the controller's.
#include <QWidget>

#include <functional>

#include "core/extras/quick_run_model.h"

class QLabel;
class QLineEdit;
class QListView;
class QTimer;

namespace brindlet {

class QuickRunView final : public QWidget {
 public:
  // `run` starts the macro and returns at once; `close` closes the palette.
  QuickRunView(QuickRunModel& model, std::function<void(const Uuid&)> run, std::function<void()> close,
               QWidget* parent = nullptr);

  // A line under the search field (where the palette can't be placed or reached by its shortcut).
  void showNote(const QString& note);

  static constexpr int width = 560;
  static constexpr int height = 360;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void runSelected();
  void refresh();
  void drawBolt();

  QuickRunModel& model_;
  std::function<void(const Uuid&)> run_;
  std::function<void()> close_;
  QLabel* bolt_ = nullptr;
  QLineEdit* search_ = nullptr;
  QLabel* note_ = nullptr;
  QListView* list_ = nullptr;
  QLabel* empty_ = nullptr;
  QTimer* spinner_ = nullptr;
};

}  // namespace brindlet
