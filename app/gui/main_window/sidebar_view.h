#pragma once
// The main window's leading column: "New Macro", the search field, the list of macros by folder
// with the timers and tools, and the status bar. The list's selection is the application
// object's; a row's menu, the Delete key and their dialogs live here.
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QLineEdit;
class QModelIndex;
class QToolButton;

namespace brindlet {

class AppModel;
class EditorState;
struct Macro;
class Uuid;
class SidebarList;
class SidebarModel;

class SidebarView final : public QWidget {
 public:
  SidebarView(AppModel& model, std::function<void(const std::string& tab)> openSettings,
              std::optional<std::string> readyUpdate, QWidget* parent = nullptr);

  SidebarModel& listModel() { return *listModel_; }
  SidebarList& list() { return *list_; }

  // The row menu's and the Delete key's dialogs.
  void confirmDelete(const Macro& macro);
  void nameNewFolder(const Uuid& macroID);

 protected:
  // A new appearance redraws the symbols in its colours.

 private:
  void drawSymbols();
  void showSelection();
  void takeSelection(const QModelIndex& row);
  void openRowMenu(QPoint position);
  void deleteSelected();

  AppModel& model_;
  EditorState& editor_;
  SidebarModel* listModel_;
  QLineEdit* search_;
  QToolButton* newMacro_;
  SidebarList* list_;
  bool showingSelection_ = false;
};

}  // namespace brindlet
