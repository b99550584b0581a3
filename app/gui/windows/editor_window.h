#pragma once
// The editor window's frame: one window, found by its object name "editor", titled with the
// application's name, with the main menu's commands and the Edit menu's Undo and Redo on its
// menu bar. Its content is the main window's view, which the application puts in.
#include <QMainWindow>
#include <QUndoStack>

#include <functional>
#include <string>

namespace brindlet {

class EditorWindow final : public QMainWindow {
 public:
  // What the main menu's commands do.
  struct Commands {
    std::function<void()> newMacro{};
    std::function<void()> importMacro{};
    std::function<void()> exportMacro{};
    std::function<void()> settings{};
    std::function<void()> quit{};
    std::function<void()> welcomeGuide{};
    std::function<void()> sendFeedback{};
    // "What's New" is on the Help menu only when this address is not empty.
    std::string changelog{};
  };

  explicit EditorWindow(Commands commands, QWidget* parent = nullptr);

  // What the Edit menu's Undo and Redo act on; the application object records its changes here.
  QUndoStack& undoStack() { return undoStack_; }

  static constexpr int minimumWidth = 860;
  static constexpr int minimumHeight = 520;
  static constexpr int firstWidth = 1120;
  static constexpr int firstHeight = 740;

 private:
  QUndoStack undoStack_;
};

}  // namespace brindlet
