#pragma once
// The macro editor's toolbar: a row along the top of the editor that stays in place while the
// macro scrolls, as the sidebar's and the activity view's top rows do. It holds "Options", which
// shows and hides the window's inspector column.
#include <QWidget>

class QToolButton;

namespace brindlet {

class EditorState;

class EditorToolbar final : public QWidget {
 public:
  EditorToolbar(EditorState& editor, QWidget* parent = nullptr);

  QToolButton* options() const { return options_; }

 private:
  QToolButton* options_;
};

}  // namespace brindlet
