#pragma once
// The payments' one error, with a sentence for the person.
#include <exception>
#include <string>

namespace brindlet {

class PaymentError : public std::exception {
 public:
  enum class Case { notAllowed, unexpected, badKey, rateLimited, offline };

  // The key may not read something; `needs` says what it must be allowed.
  static PaymentError notAllowed(std::string needs) { return {Case::notAllowed, std::move(needs)}; }
  // An answer that couldn't be read, with a short reason.
  static PaymentError unexpected(std::string reason) { return {Case::unexpected, std::move(reason)}; }
  static PaymentError badKey() { return {Case::badKey, {}}; }
  static PaymentError rateLimited() { return {Case::rateLimited, {}}; }
  static PaymentError offline() { return {Case::offline, {}}; }

  Case errorCase() const { return case_; }
  const std::string& detail() const { return detail_; }
  // The failures that last until the person acts: a rejected key, or one not allowed to read.
  bool needsAttention() const { return case_ == Case::badKey || case_ == Case::notAllowed; }

  const std::string& description() const { return description_; }
  const char* what() const noexcept override { return description_.c_str(); }

  friend bool operator==(const PaymentError& a, const PaymentError& b) {
    return a.case_ == b.case_ && a.detail_ == b.detail_;
  }

 private:
  PaymentError(Case c, std::string detail);

  Case case_;
  std::string detail_;
  std::string description_;
};

}  // namespace brindlet
