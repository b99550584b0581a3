#pragma once
// The editor's one-time tip after the first-run guide: what When, Only if and Do mean, on a
// yellow card with a close button. It shows while "showEditorTip" is true in the settings (read
// afresh whenever it is asked to refresh) and takes no space otherwise; closing it writes false,
// and every tip that refreshes hides too.
#include <QFrame>

#include "core/binding.h"

namespace brindlet {

class EditorTip final : public QFrame {
 public:
  // `shown` is the stored "showEditorTip" (false when absent).
  explicit EditorTip(Binding<bool> shown, QWidget* parent = nullptr);

  // Shows or hides the tip as the setting now says.
  void refresh();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Binding<bool> shown_;
};

}  // namespace brindlet
