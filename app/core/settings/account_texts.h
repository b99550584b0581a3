#pragma once
// What the payment accounts page says: an account's status line, its key ending, its badge's
// tint, the removal confirmation, and whether the page asks for a macro that listens.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/theme/theme_rules.h"
#include "model/macro.h"
#include "payment_polling/payments_monitor.h"
#include "payments/payment_account.h"

namespace brindlet::AccountTexts {

// The status line of an account without a problem: "Not checked yet. Asked every 5 minutes.",
// "Checked 2 min ago. Asked every 1 minute. Last activity 3 hours ago." A clock set back counts
// as just checked.
std::string summary(const PaymentsMonitor::Status& status, std::chrono::seconds interval, Timestamp now);

// "Key ending " and the key's last four characters (nothing after it for a short key).
std::string keyEnding(const PaymentAccount& account);

Theme::ThemeColor tint(PaymentProvider provider);

// "Remove “Shop”?", and its message naming the provider's dashboard ("the provider's" when
// none is pending).
std::string removalTitle(const PaymentAccount& account);
std::string removalMessage(std::optional<PaymentProvider> provider);

// The key promise under the accounts.
std::string promise();

// Whether the page says that nothing is checked: there are accounts, and no switched-on macro
// starts from payment activity.
bool nothingIsChecked(const std::vector<PaymentAccount>& accounts, const std::vector<Macro>& macrosUsingPayments);

}  // namespace brindlet::AccountTexts
