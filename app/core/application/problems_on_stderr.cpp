#include "core/application/problems_on_stderr.h"

#include <cstdio>
#include <utility>

#include "base/app_info.h"
#include "console/output.h"
#include "console/visible_text.h"

namespace brindlet {

namespace {

void toStandardError(const std::string& line) { console::writeLine(stderr, line); }

// The line with the program's name before it, once: a sentence that starts with the name already
// ("Brindlet can only …") isn't given it twice. On one line: a name the sentence quotes (an
// agent's proposal, a file) can't start a line of its own in the journal.
std::string withProgramsName(const std::string& problem) {
  const std::string name(AppInfo::name);
  if (problem.starts_with(name + " ")) return console::oneLine(problem);
  return console::oneLine(name + ": " + problem);
}

}  // namespace

ProblemsOnStandardError::ProblemsOnStandardError(SessionState& session, const PluginList& plugins, Write write)
    : QObject(&session), write_(write ? std::move(write) : Write(toStandardError)) {
  connect(&session, &SessionState::loadErrorsChanged, this, [this, &session] { writeNew(session.loadErrors()); });
  connect(&session, &SessionState::problemRenewed, this, [this](const std::string& text) { written_.erase(text); });
  connect(&plugins, &PluginList::problemsChanged, this, [this, &plugins] { writeNew(plugins.problems()); });
  writeNew(session.loadErrors());
  writeNew(plugins.problems());
}

void ProblemsOnStandardError::writeNew(const std::vector<std::string>& problems) {
  for (const std::string& problem : problems) {
    if (written_.insert(problem).second) write_(withProgramsName(problem));
  }
}

}  // namespace brindlet
