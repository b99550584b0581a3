#pragma once
// The middle of the main window when no macro is being edited: the mark, "No Macro Selected",
// what a macro is, and "New Macro".
#include <QWidget>

namespace brindlet {

class EditorState;

class NoMacroSelected final : public QWidget {
 public:
  explicit NoMacroSelected(EditorState& editor, QWidget* parent = nullptr);
};

// The inspector's face while no macro is being edited.
QWidget* noMacroInspector(QWidget* parent);

}  // namespace brindlet
