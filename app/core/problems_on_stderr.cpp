/*
 * Writes the session's load errors to a sink, standard error unless another is given, once at
 * construction and again on each change signal. The set of texts already written is what keeps a
 * repeated list from being printed twice.
 */
#include "core/problems_on_stderr.h"

#include <cstdio>
#include <utility>

#include "base/app_info.h"

namespace brindlet {

namespace {

void toStandardError(const std::string& line) {
  const std::string text = line + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

ProblemsOnStandardError::ProblemsOnStandardError(AppModel& model, Write write)
    : QObject(&model), model_(model), write_(write ? std::move(write) : Write(toStandardError)) {
  connect(&model_.session(), &SessionState::loadErrorsChanged, this, &ProblemsOnStandardError::writeNew);
  writeNew();
}

void ProblemsOnStandardError::writeNew() {
  for (const std::string& problem : model_.session().loadErrors()) {
    // The set keeps a problem after it leaves the list, so one that comes back is not written
    // again.
    if (written_.insert(problem).second) write_(std::string(AppInfo::name) + ": " + problem);
  }
}

}  // namespace brindlet
