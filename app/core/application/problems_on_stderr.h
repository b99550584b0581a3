#pragma once
// Writes the session's problems (loadErrors) and the plugins' (an announcement turned away, a
// manifest that doesn't read) to standard error, each distinct text once (and again each time
// the session renews it: a store's or a macro's file failing anew after a save of it worked),
// prefixed with the program's name: until a window shows them, standard error (and so the
// user's journal, when the program runs from its desktop entry) is where the person finds them.
// Lives on the main thread beside the session, which owns it.
#include <QObject>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/application/topics/plugin_list.h"
#include "core/application/topics/session_state.h"

namespace brindlet {

class ProblemsOnStandardError final : public QObject {
 public:
  using Write = std::function<void(const std::string& line)>;

  // Writes the problems the object already holds at once, then each new one as it arrives.
  // `write` gets each line without its line end, its own line breaks escaped (console::oneLine);
  // by default it goes to standard error.
  ProblemsOnStandardError(SessionState& session, const PluginList& plugins, Write write = {});

 private:
  void writeNew(const std::vector<std::string>& problems);

  Write write_;
  std::set<std::string> written_;
};

}  // namespace brindlet
