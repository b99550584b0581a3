#pragma once
// A read-only view of a provider's JSON answer. Every lookup gives an Answer or nothing and
// never fails, so an adapter can chain lookups through missing members.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/time.h"
#include "model/value.h"
#include "payments/payment_error.h"
#include "payments/payment_request.h"

namespace brindlet {

class Answer {
 public:
  // A provider's own way of refusing, consulted first for a status outside 200-299: the error
  // to fail with, or nothing to leave it to the general rules.
  using Denied = std::function<std::optional<PaymentError>(int status, const Answer& answer)>;

  explicit Answer(Value value = {}) : value_(std::move(value)) {}

  // The answer of a response. Outside 200-299: `denied`'s error when it gives one, else 401
  // badKey, 403 notAllowed(needs), 429 rateLimited, any other status unexpected("status N").
  // A success must hold a JSON object, else unexpected("not the JSON expected").
  static Answer read(const PaymentResponse& response, std::string_view needs,
                     const Denied& denied = {});

  const Value& value() const { return value_; }

  // The member of that name, or null when there is none or this is no object.
  Answer operator[](std::string_view key) const;
  // The element at that position, or null when there is none or this is no list.
  Answer operator[](int index) const;
  // The elements of a list, in order; none for anything else.
  std::vector<Answer> items() const;

  // A text unchanged, a number or truth value in its text form; empty for anything else.
  std::string text() const;
  // The truth value, or false when it can't be read as one.
  bool flag() const;
  // A finite number, or a text that reads as one once trimmed; nothing for anything else.
  std::optional<double> number() const;
  // number() in the currency's minor units, turned into major units.
  std::optional<double> money(std::string_view currency) const;
  // A number of seconds since 1970 (milliseconds when above 1e11), or a date text as date()
  // reads it; nothing for anything else, or for an instant outside the clock's range.
  std::optional<Timestamp> anyDate() const;

  // An internet date and time: "2024-05-01T12:00:00Z", with a fraction of a second of any
  // length, a "Z" or a ±hh:mm offset; a text without a zone is taken as UTC. Anything else (a
  // date alone, a number) is no date.
  static std::optional<Timestamp> date(std::string_view text);

 private:
  Value value_;
};

// An instant given in seconds since 1970; nothing when the number is not finite or lies outside
// the clock's range.
std::optional<Timestamp> unixTime(double seconds);

}  // namespace brindlet
