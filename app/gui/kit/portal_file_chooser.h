#pragma once
// The file choices asked with the desktop's own dialogs, through the file chooser portal
// (org.freedesktop.portal.FileChooser): a file to import and a place to export to. Where the
// portal isn't on the session bus, or refuses the question, the same choice is asked with Qt's
// dialogs (`QtFileChooser`, which Qt's GTK platform theme, where installed, shows as GTK's).
// A file or a folder in one choice is beyond the portal, so a file setting asks Qt's dialog.
// Both dialogs start where the last macro file was chosen (else at home) and list macro files.
#include <QByteArray>
#include <QWidget>

#include <functional>
#include <memory>

#include "core/file_chooser.h"
#include "gui/kit/qt_file_chooser.h"

namespace brindlet {

class PortalFileChooser final : public FileChooser {
 public:
  // `window`: as for `QtFileChooser`, the window a choice belongs to when none is active.
  explicit PortalFileChooser(std::function<QWidget*()> window = {});

  void fileToImport(const std::string& message, Answer answer) override;
  void placeToExport(const std::string& suggestedName, Answer answer) override;
  void fileOrFolder(Answer answer) override { dialogs_.fileOrFolder(std::move(answer)); }

 private:
  QByteArray macroFolder() const;
  Answer macroAnswer(Answer answer) const;

  QtFileChooser dialogs_;
  std::function<QWidget*()> window_;
};

}  // namespace brindlet
