#pragma once
// What a settings form's pickers list, as a test sets it: macros listed by their own icons, and
// payment accounts.
#include <string>
#include <vector>

#include "gui/fields/field_choices.h"

namespace brindlet::testing {

struct ListedChoices final : FieldChoices {
  std::vector<Macro> listedMacros;
  std::vector<PaymentAccount> accounts;

  const std::vector<Macro>& macros() const override { return listedMacros; }
  std::string macroIcon(const Macro& macro) const override { return macro.icon; }
  const std::vector<PaymentAccount>& paymentAccounts() const override { return accounts; }
};

}  // namespace brindlet::testing
