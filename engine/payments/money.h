#pragma once
// Currency arithmetic and amounts as money in the person's locale. Amounts are doubles in the
// major unit of their currency (29.0 is 29 pounds); providers count in minor units.
#include <string>
#include <string_view>

namespace brindlet::Money {

// The digits after the decimal point in the currency (any letter case): 0 for currencies
// without a minor unit (JPY, KRW ...), 3 for BHD, JOD, KWD, OMR and TND, else 2 (also for
// a code that names no currency, and for the empty code).
int decimals(std::string_view currency);

// Minor units turned into major units: 2999 USD cents are 29.99.
double major(double minor, std::string_view currency);

// The amount as money in the locale given by its ICU id ("en_GB"), or when none is given the
// person's (LC_ALL, then LC_MONETARY, then LANG): "£29.00", "¥1,200". The empty code gives a
// plain number with at most two decimals; a code the formatter can't use gives the amount and
// the code ("29.0 ABCD").
std::string text(double amount, std::string_view currency, std::string_view locale = {});

}  // namespace brindlet::Money
