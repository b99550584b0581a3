/*
 * Builds made-up content for the preview: a plugin list, from the built-in manifests plus one
 * parsed from a JSON literal, and two payment accounts with a status map keyed by account id. Both
 * functions return fresh values and keep nothing between calls. The account ids are random, so the
 * accounts of one call don't match the statuses of another.
 */
#include "gui/snapshot/preview_samples.h"

#include "payments/payment_error.h"

namespace brindlet::PreviewSamples {

namespace {

constexpr std::string_view sampleManifest =
    R"({"id":"example","name":"Example App","icon":"app.badge","bundleID":"org.gnome.Nautilus",)"
    R"("events":[{"key":"a"},{"key":"b"},{"key":"c"}],)"
    R"("actions":[{"key":"x","open":"example://x"},{"key":"y","open":"example://y"}]})";

// Turns a manifest the loader rejects into an empty result, so plugins() drops the example instead
// of failing; other exceptions pass through.
std::optional<PluginManifest> loaded(std::string_view bytes) {
  try {
    return PluginManifest::load(bytes);
  } catch (const PluginManifest::Invalid&) {
    return std::nullopt;
  }
}

}  // namespace

std::vector<PluginHost::Installed> plugins(const PluginHost::Places& places) {
  std::vector<std::string> unreadable;  // left out of the preview
  std::vector<PluginHost::Installed> plugins = PluginHost::builtIn(places, unreadable);
  if (auto sample = loaded(sampleManifest)) {
    plugins.push_back({std::move(*sample), PluginHost::Installed::Source::announced});
  }
  return plugins;
}

PaymentAccounts paymentAccounts(Timestamp now) {
  const PaymentAccount live{.id = Uuid::random().string(),
                            .provider = PaymentProvider::stripe,
                            .label = "Surfowl",
                            .testMode = false,
                            .keyHint = "\u20264xQ7"};
  const PaymentAccount trial{.id = Uuid::random().string(),
                             .provider = PaymentProvider::paddle,
                             .label = "Side project",
                             .testMode = true,
                             .keyHint = "\u2026k9Zb"};
  PaymentsMonitor::Statuses status;
  // Times count back from `now`: a check just over two minutes ago (130 seconds) and an event
  // three hours ago (10'800), so their ages are the same on every run.
  status[live.id] = {.lastChecked = now - std::chrono::seconds(130), .lastEvent = now - std::chrono::seconds(10'800)};
  status[trial.id] = {.lastChecked = now - std::chrono::seconds(86'400),
                      .problem = PaymentError::badKey().description(),
                      .needsAttention = true};
  return {.accounts = {live, trial}, .status = std::move(status)};
}

}  // namespace brindlet::PreviewSamples
