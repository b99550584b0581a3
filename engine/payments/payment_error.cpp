/*
 * Composes an error's sentence once, at construction, so that what() can return a pointer into a
 * stored string that lives as long as the error.
 */
#include "payments/payment_error.h"

#include <utility>

namespace brindlet {

namespace {

std::string errorSentence(PaymentError::Case c, const std::string& detail) {
  switch (c) {
    case PaymentError::Case::notAllowed:
      return "The key isn't allowed to read this. " + detail;
    case PaymentError::Case::unexpected:
      return "The provider gave an answer that couldn't be read (" + detail + ").";
    case PaymentError::Case::badKey:
      return "The key wasn't accepted. It may have been mistyped, revoked or expired.";
    case PaymentError::Case::rateLimited:
      return "The provider asked us to slow down. This sorts itself out.";
    case PaymentError::Case::offline:
      return "The provider couldn't be reached.";
  }
  return detail;
}

}  // namespace

// Members are initialised in the order the class declares them. The sentence is built from detail_
// after the move has filled it, so description_ must stay declared last.
PaymentError::PaymentError(Case c, std::string detail)
    : case_(c), detail_(std::move(detail)), description_(errorSentence(case_, detail_)) {}

}  // namespace brindlet
