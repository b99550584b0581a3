#pragma once
// The file choices asked with Qt's file dialogs: each a window-modal sheet over the window the
// person works in, opened without a loop of its own and answered when it closes. A macro's
// choice lists macro files and starts where the last macro file was chosen (else at home); an
// export ends its name with .brindlet.
#include <QWidget>

#include <functional>

#include "core/file_chooser.h"
#include "gui/kit/choice_folders.h"

namespace brindlet {

// The window a choice opens over: the application's active window, else the one `window`
// gives (none: the choice stands alone).
QWidget* choiceParent(const std::function<QWidget*()>& window);

class QtFileChooser final : public FileChooser {
 public:
  // `window`: the window a choice opens over when none of the application's windows is active
  // (none: the dialog stands alone).
  explicit QtFileChooser(std::function<QWidget*()> window = {}) : window_(std::move(window)) {}

  void fileToImport(const std::string& message, Answer answer) override;
  void placeToExport(const std::string& suggestedName, Answer answer) override;
  void fileOrFolder(Answer answer) override;

  // Where each kind of choice starts, shared with the portal's questions.
  const ChoiceFolders& folders() const { return folders_; }

 private:
  std::function<QWidget*()> window_;
  ChoiceFolders folders_;
};

}  // namespace brindlet
