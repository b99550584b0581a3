#pragma once
// The entries of the pickers that choose a macro or a payment account, in the order shown.
// An entry's value is what a choice stores; the selected entry is the one whose value equals
// the stored text exactly.
#include <optional>
#include <string>
#include <vector>

#include "model/macro.h"
#include "payments/payment_account.h"

namespace brindlet::PickerEntries {

struct Entry {
  std::string label;
  std::string value;
  bool dividerBefore = false;
  friend bool operator==(const Entry&, const Entry&) = default;
};

// "Choose a macro", then every macro (the one being edited too) by its upper-case id: entry
// i + 1 stands for macros[i].
std::vector<Entry> macros(const std::vector<Macro>& macros);

// "Any account", "Any <provider> account" for a provider with more than one account, every
// account, and the stored text marked " (not connected)" when it matches none of them (an
// account's label matches ignoring case).
std::vector<Entry> paymentAccounts(const std::vector<PaymentAccount>& accounts, const std::string& stored);

// The position of the entry whose value is exactly the stored text, or nothing.
std::optional<std::size_t> selected(const std::vector<Entry>& entries, const std::string& stored);

}  // namespace brindlet::PickerEntries
