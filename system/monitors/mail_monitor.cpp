/*
 * Tracks whether mail triggers are wanted and reports their unavailability at most once per
 * object.
 */
#include "monitors/mail_monitor.h"

#include "base/app_info.h"

namespace brindlet {

void MailMonitor::configure(bool active) {
  active_ = active;
  if (!active || reportedProblem_) return;
  // Set before the callback, so a handler that calls configure() again isn't told twice.
  reportedProblem_ = true;
  if (onProblem_) onProblem_(unavailableSentence());
}

std::string MailMonitor::unavailableSentence() {
  return std::string(AppInfo::name) +
         " has no mail app it can ask for new messages on this computer, so \u201CNew Mail\u201D "
         "triggers won't start.";
}

}  // namespace brindlet
