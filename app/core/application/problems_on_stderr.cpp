#include "core/application/problems_on_stderr.h"

#include <cstdio>
#include <utility>

#include "base/app_info.h"
#include "console/output.h"

namespace brindlet {

namespace {

void toStandardError(const std::string& line) { console::writeLine(stderr, line); }

// The line with the program's name before it, once: a sentence that starts with the name already
// ("Brindlet can only …") isn't given it twice.
std::string withProgramsName(const std::string& problem) {
  const std::string name(AppInfo::name);
  if (problem.starts_with(name + " ")) return problem;
  return name + ": " + problem;
}

}  // namespace

ProblemsOnStandardError::ProblemsOnStandardError(SessionState& session, Write write)
    : QObject(&session), session_(session), write_(write ? std::move(write) : Write(toStandardError)) {
  connect(&session_, &SessionState::loadErrorsChanged, this, &ProblemsOnStandardError::writeNew);
  writeNew();
}

void ProblemsOnStandardError::writeNew() {
  for (const std::string& problem : session_.loadErrors()) {
    if (written_.insert(problem).second) write_(withProgramsName(problem));
  }
}

}  // namespace brindlet
