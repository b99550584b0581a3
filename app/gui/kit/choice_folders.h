#pragma once
// Where a file choice starts: the folder of the file last chosen of its kind while the
// application runs, else the person's home.
#include <QString>

#include <array>
#include <memory>

#include "core/file_chooser.h"

namespace brindlet {

class ChoiceFolders {
 public:
  enum class Kind { macro, setting };

  ChoiceFolders();

  QString startFor(Kind kind) const;
  // `answer`, told after the chosen file's folder is kept as where its kind starts next.
  FileChooser::Answer remembering(Kind kind, FileChooser::Answer answer) const;

 private:
  // Shared with the answers, which may come after the chooser that asked has gone.
  std::shared_ptr<std::array<QString, 2>> last_;
};

}  // namespace brindlet
