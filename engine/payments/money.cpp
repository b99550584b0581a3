/*
 * Holds the number of decimals of each currency in one place and uses it both to turn minor units
 * into major ones and to write amounts through ICU. When ICU reports a failure, text() gives the
 * plain number and the code instead.
 */
#include "payments/money.h"

#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "text/locale.h"
#include "text/text.h"

namespace brindlet::Money {

namespace {

// Codes stand in capitals, as decimals() puts the code it looks up in capitals.
constexpr std::array<std::string_view, 16> noDecimals = {
    "BIF", "CLP", "DJF", "GNF", "JPY", "KMF", "KRW", "MGA",
    "PYG", "RWF", "UGX", "VND", "VUV", "XAF", "XOF", "XPF"};
constexpr std::array<std::string_view, 5> threeDecimals = {"BHD", "JOD", "KWD", "OMR", "TND"};

bool holdsCode(const auto& codes, std::string_view code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// A double as plain text that always shows it is one: 29.0, 12.5.
std::string plainDouble(double amount) {
  std::string digits = text::shortestDouble(amount);
  // Only digits and a sign means no point yet: "29" becomes "29.0", "12.5" stays.
  if (digits.find_first_not_of("-0123456789") == std::string::npos) digits += ".0";
  return digits;
}

}  // namespace

int decimals(std::string_view currency) {
  const std::string code = text::uppercased(currency);
  if (holdsCode(noDecimals, code)) return 0;
  if (holdsCode(threeDecimals, code)) return 3;
  return 2;
}

double major(double minor, std::string_view currency) {
  // 2999 is 29.99 in USD, 2999 in JPY and 2.999 in KWD.
  return minor / std::pow(10.0, decimals(currency));
}

std::string text(double amount, std::string_view currency, std::string_view locale) {
  using icu::number::NumberFormatter;
  using icu::number::Precision;
  const std::string code = text::uppercased(currency);
  const icu::Locale where =
      locale.empty() ? text::personLocale(text::LocaleCategory::money) : text::dateLocale(locale);

  UErrorCode status = U_ZERO_ERROR;
  icu::number::LocalizedNumberFormatter formatter = NumberFormatter::withLocale(where);
  if (code.empty()) {
    formatter = formatter.precision(Precision::maxFraction(2));
  } else {
    const icu::CurrencyUnit unit(icu::StringPiece(code.c_str()), status);
    const int digits = decimals(code);
    // Uses the digits of decimals() rather than ICU's own, so the text agrees with major().
    formatter = formatter.unit(unit).precision(Precision::fixedFraction(digits));
  }
  icu::UnicodeString formatted;
  // A code ICU refuses has already set the status, and formatting is skipped.
  if (U_SUCCESS(status)) formatted = formatter.formatDouble(amount, status).toString(status);
  if (U_FAILURE(status) || formatted.isEmpty()) return plainDouble(amount) + " " + code;
  std::string out;
  formatted.toUTF8String(out);
  return out;
}

}  // namespace brindlet::Money
