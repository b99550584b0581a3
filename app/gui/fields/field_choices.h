#pragma once
// What the settings' pickers list from the application object: its macros, each with the icon it
// is listed by, and its payment accounts. A form made without one lists none of them.
#include <string>
#include <vector>

#include "model/macro.h"
#include "payments/payment_account.h"

namespace brindlet {

class FieldChoices {
 public:
  virtual ~FieldChoices() = default;

  virtual const std::vector<Macro>& macros() const = 0;
  // The symbol a macro is listed with.
  virtual std::string macroIcon(const Macro& macro) const = 0;
  virtual const std::vector<PaymentAccount>& paymentAccounts() const = 0;
};

}  // namespace brindlet
