#pragma once
// What the provider adapters share: requests read as answers, one lookup per customer and
// poll, and the small text rules of their fields.
#include <chrono>
#include <map>
#include <string>
#include <string_view>

#include <asio/awaitable.hpp>

#include "base/time.h"
#include "payments/answer.h"
#include "payments/payment_request.h"

namespace brindlet::Adapters {

// The request of that address with those headers, read as an answer (Answer::read).
//
// g++ 12 destroys a temporary made with braces (or a lambda) inside a co_await expression
// twice: the adapters pass only named values, or what a function returns, to awaited calls.
asio::awaitable<Answer> get(PaymentFetch fetch, std::string url, PaymentHeaders headers,
                            std::string needs, Answer::Denied denied = {});

// A customer's email and name.
struct Person {
  std::string email;
  std::string name;
};
// One poll's customers by id.
using Customers = std::map<std::string, Person>;

// The customer of that id: from the poll's customers, else from the request of `url` read by
// `person`. An empty id asks nothing; any failure gives the empty pair, remembered like any
// other so that each id costs at most one request per poll.
asio::awaitable<Person> customer(Customers& customers, std::string id, PaymentFetch fetch,
                                 std::string url, PaymentHeaders headers, Answer::Denied denied,
                                 Person (*person)(const Answer&));

// "Authorization: Bearer <key>", the key exactly as given.
PaymentHeaders bearer(std::string_view key);
// "https://" and the host.
std::string https(std::string_view host);
// Every "_" replaced by a blank: "card_declined" reads "card declined".
std::string spaced(std::string_view text);
// The instant that far before `since`, as "2024-05-01T11:58:00Z".
std::string cutoffText(Timestamp since, std::chrono::seconds back);

}  // namespace brindlet::Adapters
