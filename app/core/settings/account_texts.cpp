/*
 * Composes the sentences and choices of the payment accounts page from values passed in, the
 * current time among them. Nothing is kept between calls, so the same arguments give the same
 * text. Wording that depends on the platform comes from LinuxWording, and the app's name from
 * AppInfo.
 */
#include "core/settings/account_texts.h"

#include <algorithm>

#include "base/app_info.h"
#include "base/relative_time.h"
#include "core/replace_all.h"
#include "core/linux_wording.h"
#include "stores/time_unit.h"
#include "stores/timer_text.h"

namespace brindlet::AccountTexts {

std::string summary(const PaymentsMonitor::Status& status, std::chrono::seconds interval, Timestamp now) {
  const std::string asked = "Asked every " + describeDuration(static_cast<double>(interval.count())) + ".";
  // Without a first check the line ends here, so a last activity is not mentioned even if there is
  // one.
  if (!status.lastChecked) return "Not checked yet. " + asked;
  // A check dated after now would give a negative time; it becomes 0 and reads as just now.
  const double elapsed =
      std::max(0.0, std::chrono::duration<double>(now - *status.lastChecked).count());
  std::string checked = "Checked just now. ";
  if (elapsed >= 60) {
    std::string ago = TimerText::shortText(elapsed);
    // Spells out the short units: "2m" becomes "2 min". Neither replacement brings in the other's
    // letter, so the second leaves the first one's result alone.
    replaceAll(ago, "m", " min");
    replaceAll(ago, "h", " hr");
    checked = "Checked " + ago + " ago. ";
  }
  std::string text = checked + asked;
  if (status.lastEvent) text += " Last activity " + relativeTime(*status.lastEvent, now, RelativeStyle::named) + ".";
  return text;
}

std::string keyEnding(const PaymentAccount& account) {
  std::string hint = account.keyHint;
  // The hint may carry an ellipsis, which would read oddly after "ending".
  replaceAll(hint, "\u2026", "");
  return "Key ending " + hint;
}

Theme::ThemeColor tint(PaymentProvider provider) {
  switch (provider) {
    case PaymentProvider::stripe: return Theme::ThemeColor::indigo;
    case PaymentProvider::paddle: return Theme::ThemeColor::yellow;
    case PaymentProvider::polar: return Theme::ThemeColor::blue;
    case PaymentProvider::creem: return Theme::ThemeColor::orange;
    case PaymentProvider::dodo: return Theme::ThemeColor::green;
  }
  // Reached for a value outside the cases above; a new provider shows gray until it gets a case.
  return Theme::ThemeColor::gray;
}

std::string removalTitle(const PaymentAccount& account) { return "Remove \u201c" + account.label + "\u201d?"; }

std::string removalMessage(std::optional<PaymentProvider> provider) {
  const std::string dashboard = provider ? std::string(name(*provider)) : "the provider";
  return std::string(LinuxWording::removalMessage) + dashboard + "'s dashboard.";
}

std::string promise() {
  return std::string(LinuxWording::keyPromise) + std::string(AppInfo::name) +
         " only ever reads with it: use a read-only key and it couldn't do more if it tried.";
}

bool nothingIsChecked(const std::vector<PaymentAccount>& accounts, const std::vector<Macro>& macrosUsingPayments) {
  // The macros must already be narrowed to those using payments, since just their switch is tested
  // here. An empty list counts as none enabled, so accounts without such a macro give true.
  return !accounts.empty() && std::none_of(macrosUsingPayments.begin(), macrosUsingPayments.end(),
                                           [](const Macro& macro) { return macro.isEnabled; });
}

}  // namespace brindlet::AccountTexts
