/*
 * Builds label and value pairs for two pickers and finds the stored text's place in such a list.
 * Both lists open with an entry whose value is empty, so an empty stored text selects it. The
 * payment list also depends on the stored text, which gets an entry of its own when nothing
 * matches it.
 */
#include "core/fields/picker_entries.h"

#include <algorithm>

#include "builtins/triggers/triggers.h"
#include "text/text.h"

namespace brindlet::PickerEntries {

std::vector<Entry> macros(const std::vector<Macro>& macros) {
  std::vector<Entry> entries{{.label = "Choose a macro", .value = ""}};
  for (const Macro& macro : macros) {
    entries.push_back({.label = macro.name, .value = macro.id.string()});
  }
  return entries;
}

std::vector<Entry> paymentAccounts(const std::vector<PaymentAccount>& accounts, const std::string& stored) {
  std::vector<Entry> entries{{.label = "Any account", .value = ""}};
  std::vector<std::string> providerValues;
  for (const PaymentProvider provider : allPaymentProviders) {
    const auto count = std::ranges::count(accounts, provider, &PaymentAccount::provider);
    if (count < 2) continue;
    std::string value = std::string(Builtins::paymentProviderPrefix) + std::string(rawValue(provider));
    // Copied here because the next statement moves the value away; the list serves the match test
    // below.
    providerValues.push_back(value);
    entries.push_back({.label = "Any " + std::string(name(provider)) + " account", .value = std::move(value)});
  }
  // Set for the first account alone, so one line separates the accounts from the "Any" entries.
  bool divider = !accounts.empty();
  for (const PaymentAccount& account : accounts) {
    const std::string_view providerName = name(account.provider);
    std::string label = account.label == providerName ? account.label
                                                      : account.label + " (" + std::string(providerName) + ")";
    entries.push_back({.label = std::move(label), .value = account.label, .dividerBefore = divider});
    divider = false;
  }
  const bool matched = std::ranges::find(providerValues, stored) != providerValues.end() ||
                       std::ranges::any_of(accounts, [&](const PaymentAccount& account) {
                         return text::caseInsensitiveEqual(account.label, stored);
                       });
  // The suffix goes into the label only; the value stays the stored text so that selected can find
  // it.
  if (!stored.empty() && !matched) entries.push_back({.label = stored + " (not connected)", .value = stored});
  return entries;
}

std::optional<std::size_t> selected(const std::vector<Entry>& entries, const std::string& stored) {
  // The first match wins when several entries share a value.
  const auto found = std::ranges::find(entries, stored, &Entry::value);
  if (found == entries.end()) return std::nullopt;
  return static_cast<std::size_t>(found - entries.begin());
}

}  // namespace brindlet::PickerEntries
