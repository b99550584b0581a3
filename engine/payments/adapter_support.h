#pragma once
// What the provider adapters share: requests read as answers, one lookup per customer and
// poll, and the small text rules of their fields.
#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <asio/awaitable.hpp>

#include "base/time.h"
#include "payments/answer.h"
#include "payments/payment_query.h"
#include "payments/payment_request.h"

namespace brindlet::Adapters {

// The request of that address with those headers, read as an answer (Answer::read).
//
// g++ 12 destroys a temporary made with braces (or a lambda) inside a co_await expression
// twice: the adapters pass only named values, or what a function returns, to awaited calls.
asio::awaitable<Answer> get(PaymentFetch fetch, std::string url, PaymentHeaders headers,
                            std::string needs, Answer::Denied denied = {});

// A list read page after page, and whether it was read to its end.
struct ListRead {
  std::vector<Answer> items;
  bool complete = true;
};

// How a provider numbers the pages of a list.
struct Paging {
  std::size_t size;         // the page size the query asks for
  std::string numberName;   // the query item that chooses a page
  int first;                // the number of the first page
};

// The "items" of the list at `base` with `query` (its page size included), page after page
// until one comes back short, the end of the list. The first request names no page; after 50
// pages the read stops with `complete` false, so that a list that never ends can't hold a poll.
asio::awaitable<ListRead> everyPage(PaymentFetch fetch, std::string base, QueryItems query,
                                    Paging paging, PaymentHeaders headers, std::string needs,
                                    Answer::Denied denied = {});

// How long a payment waiting to be paid is read again at each poll, counted from its creation.
inline constexpr std::chrono::hours pendingFor{72};
// The first 100 ids of payments waiting (a poll finds the newest first), so that a poll reads
// at most that many again.
std::vector<std::string> boundedPending(std::vector<std::string> pending);

// The items at `base` + "/" + each id of `waiting` (payments under way at the last poll) that
// isn't the `idField` of one of the poll's `listed` items, read again one by one; an id that
// can't be read is let go.
asio::awaitable<std::vector<Answer>> readAgain(PaymentFetch fetch, std::string base,
                                               std::vector<std::string> waiting,
                                               std::vector<Answer> listed, std::string idField,
                                               PaymentHeaders headers, std::string needs);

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
