#pragma once
// The sidebar's two dialogs, window-modal and answered by signals: the confirmation that guards
// deleting a macro, and the prompt that names a new folder for one.
#include <QDialog>

#include "core/application/app_model.h"
#include "gui/kit/message_box.h"

class QLineEdit;

namespace brindlet {

// "Delete “Name”?" / "Edit › Undo (Ctrl+Z) brings it back." with Delete and Cancel; Delete removes
// the macro.
Kit::MessageBox* confirmDelete(AppModel& model, const Macro& macro, QWidget* window);

// "New Folder": Create moves the macro into the folder named (trimmed; nothing when empty).
class NewFolderPrompt final : public QDialog {
 public:
  NewFolderPrompt(AppModel& model, const Uuid& macroID, QWidget* window);

 private:
  QLineEdit* name_;
};

}  // namespace brindlet
