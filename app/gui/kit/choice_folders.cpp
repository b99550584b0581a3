/*
 * Keeps one folder per kind of choice, written by the wrapped answer and read by startFor.
 */
#include "gui/kit/choice_folders.h"

#include <QDir>

#include <utility>

namespace brindlet {

ChoiceFolders::ChoiceFolders() : last_(std::make_shared<std::array<QString, 2>>()) {}

QString ChoiceFolders::startFor(Kind kind) const {
  // The kind's value is the index, so a new kind needs another slot in the array.
  const QString& last = (*last_)[static_cast<std::size_t>(kind)];
  return last.isEmpty() ? QDir::homePath() : last;
}

FileChooser::Answer ChoiceFolders::remembering(Kind kind, FileChooser::Answer answer) const {
  return [last = last_, kind, answer = std::move(answer)](std::optional<std::filesystem::path> chosen) {
    // A cancelled choice leaves the folder as it was.
    if (chosen && chosen->has_parent_path()) {
      (*last)[static_cast<std::size_t>(kind)] = QString::fromStdString(chosen->parent_path().string());
    }
    answer(std::move(chosen));
  };
}

}  // namespace brindlet
