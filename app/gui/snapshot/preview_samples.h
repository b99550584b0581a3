#pragma once
// The preview's sample plugins and payment accounts, which the scenes show in the settings and
// the editor.
#include <vector>

#include "base/time.h"
#include "payment_polling/payments_monitor.h"
#include "plugin_host/plugin_host.h"

namespace brindlet::PreviewSamples {

// The built-in plugins' manifests in `places`, then an example plugin that an app announced,
// with three events and two actions that open links.
std::vector<PluginHost::Installed> plugins(const PluginHost::Places& places);

// Two payment accounts and their health at `now`: a healthy one, and one whose key was refused.
struct PaymentAccounts {
  std::vector<PaymentAccount> accounts;
  PaymentsMonitor::Statuses status;
};
PaymentAccounts paymentAccounts(Timestamp now);

}  // namespace brindlet::PreviewSamples
