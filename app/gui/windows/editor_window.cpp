/*
 * Builds the window's title, size and menu bar once, in the constructor. The File and Help items
 * call the functions in `Commands`, while Undo and Redo come from the window's own undo stack.
 * Each function is copied into its item's connection, so the `Commands` object needn't outlive the
 * constructor.
 */
#include "gui/windows/editor_window.h"

#include <QDesktopServices>
#include <QKeySequence>
#include <QMenuBar>
#include <QUrl>

#include "base/app_info.h"

namespace brindlet {

namespace {

// The length is passed along because a string_view needn't end in a null character.
QString qtext(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// An unset command still gets its item, which then does nothing when chosen. An empty key sequence
// means no shortcut. The menu is the connection's context, so the connection ends with it.
void add(QMenu* menu, const QString& text, const QKeySequence& shortcut, const std::function<void()>& command) {
  QAction* action = menu->addAction(text);
  action->setShortcut(shortcut);
  QObject::connect(action, &QAction::triggered, menu, [command] {
    if (command) command();
  });
}

}  // namespace

EditorWindow::EditorWindow(Commands commands, QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("editor"));
  setWindowTitle(qtext(AppInfo::name));
  setMinimumSize(minimumWidth, minimumHeight);
  resize(firstWidth, firstHeight);

  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  add(file, QStringLiteral("New Macro"), QKeySequence(QStringLiteral("Ctrl+N")), commands.newMacro);
  file->addSeparator();
  add(file, QStringLiteral("Import Macro\u2026"), QKeySequence(QStringLiteral("Ctrl+Shift+I")), commands.importMacro);
  add(file, QStringLiteral("Export Macro\u2026"), QKeySequence(QStringLiteral("Ctrl+Shift+E")), commands.exportMacro);
  file->addSeparator();
  add(file, QStringLiteral("Settings\u2026"), QKeySequence(QStringLiteral("Ctrl+,")), commands.settings);
  file->addSeparator();
  add(file, QStringLiteral("Quit ") + qtext(AppInfo::name), QKeySequence(QStringLiteral("Ctrl+Q")), commands.quit);

  // Undo and Redo name the step they act on ("Undo Edit Macro").
  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  // The stack itself runs these actions and enables them only while there is a step to undo or
  // redo.
  QAction* undo = undoStack_.createUndoAction(edit);
  undo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
  QAction* redo = undoStack_.createRedoAction(edit);
  redo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
  edit->addActions({undo, redo});

  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  add(help, QStringLiteral("Welcome Guide"), {}, commands.welcomeGuide);
  add(help, QStringLiteral("Send Feedback\u2026"), {}, commands.sendFeedback);
  if (!commands.changelog.empty()) {
    const QUrl address(QString::fromStdString(commands.changelog));
    // The address is captured by value, as the click comes after the constructor has returned.
    add(help, QStringLiteral("What's New"), {}, [address] { QDesktopServices::openUrl(address); });
  }
}

}  // namespace brindlet
