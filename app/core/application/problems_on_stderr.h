#pragma once
// Writes the session's problems (loadErrors) to standard error, each distinct text
// once, prefixed with the program's name: until a window shows them, standard error (and so the
// user's journal, when the program runs from its desktop entry) is where the person finds them.
// Lives on the main thread beside the session, which owns it.
#include <QObject>

#include <functional>
#include <set>
#include <string>

#include "core/application/topics/session_state.h"

namespace brindlet {

class ProblemsOnStandardError final : public QObject {
 public:
  using Write = std::function<void(const std::string& line)>;

  // Writes the problems the object already holds at once, then each new one as it arrives.
  // `write` gets each line without its line end; by default it goes to standard error.
  explicit ProblemsOnStandardError(SessionState& session, Write write = {});

 private:
  void writeNew();

  SessionState& session_;
  Write write_;
  std::set<std::string> written_;
};

}  // namespace brindlet
