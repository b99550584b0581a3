/*
 * Sends the adapters' requests through one awaited get, which gives an answer or throws. The
 * helpers built on it treat failure differently: a paged read passes it on, reading again skips
 * the item, and a customer lookup gives an empty person. Coroutine parameters are taken by value
 * because the caller's temporaries may be gone after a suspension; the customers map is the
 * exception and must outlive the lookup.
 */
#include "payments/adapter_support.h"

#include "payments/payment_error.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <utility>

namespace brindlet::Adapters {

asio::awaitable<Answer> get(PaymentFetch fetch, std::string url, PaymentHeaders headers,
                            std::string needs, Answer::Denied denied) {
  PaymentRequest request{std::move(url), std::move(headers)};
  const PaymentResponse response = co_await fetch(std::move(request));
  co_return Answer::read(response, needs, denied);
}

asio::awaitable<ListRead> everyPage(PaymentFetch fetch, std::string base, QueryItems query,
                                    Paging paging, PaymentHeaders headers, std::string needs,
                                    Answer::Denied denied) {
  constexpr int mostPages = 50;
  ListRead read;
  for (int page = 0; page < mostPages; ++page) {
    QueryItems pageQuery = query;
    // With first = 1 the second request asks for page 2; with first = 0 it asks for page 1.
    if (page > 0) pageQuery.emplace_back(paging.numberName, std::to_string(paging.first + page));
    const std::string url = paymentQuery(base, pageQuery);
    const Answer answer = co_await get(fetch, url, headers, needs, denied);
    std::vector<Answer> items = answer["items"].items();
    // Counted before the elements are moved out. With a size of 20, a list of 40 takes a third
    // request, whose empty page ends it.
    const bool last = items.size() < paging.size;
    read.items.insert(read.items.end(), std::make_move_iterator(items.begin()),
                      std::make_move_iterator(items.end()));
    if (last) co_return read;
  }
  // Reached after 50 full pages; the items read so far are still returned.
  read.complete = false;
  co_return read;
}

asio::awaitable<std::vector<Answer>> readAgain(PaymentFetch fetch, std::string base,
                                               std::vector<std::string> waiting,
                                               std::vector<Answer> listed, std::string idField,
                                               PaymentHeaders headers, std::string needs) {
  std::set<std::string> listedIds;
  for (const Answer& item : listed) listedIds.insert(item[idField].text());
  std::vector<Answer> items;
  for (const std::string& id : waiting) {
    // The poll's list already holds this payment's current state, so a request is saved.
    if (listedIds.contains(id)) continue;
    const std::string url = base + "/" + pathSegment(id);
    try {
      Answer item = co_await get(fetch, url, headers, needs);
      items.push_back(std::move(item));
    } catch (const PaymentError&) {
      // Only a PaymentError is skipped, so that one unreadable payment doesn't lose the others;
      // another exception ends the whole read.
      continue;
    }
  }
  co_return items;
}

std::vector<std::string> boundedPending(std::vector<std::string> pending) {
  constexpr std::size_t most = 100;
  if (pending.size() > most) pending.resize(most);
  return pending;
}

asio::awaitable<Person> customer(Customers& customers, std::string id, PaymentFetch fetch,
                                 std::string url, PaymentHeaders headers, Answer::Denied denied,
                                 Person (*person)(const Answer&)) {
  if (id.empty()) co_return Person{};
  if (auto known = customers.find(id); known != customers.end()) co_return known->second;
  Person found;
  // This text would only go into the error for status 403, which the catch below swallows.
  const std::string needsNothing;
  try {
    const Answer answer =
        co_await get(std::move(fetch), std::move(url), std::move(headers), needsNothing, std::move(denied));
    found = person(answer);
  } catch (const std::exception&) {
    found = {};
  }
  // If another lookup stored the same id during the wait, emplace keeps that entry, and this call
  // still returns what it read itself.
  customers.emplace(std::move(id), found);
  co_return found;
}

PaymentHeaders bearer(std::string_view key) {
  return {{"Authorization", "Bearer " + std::string(key)}};
}

std::string https(std::string_view host) { return "https://" + std::string(host); }

std::string spaced(std::string_view text) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '_', ' ');
  return out;
}

std::string cutoffText(Timestamp since, std::chrono::seconds back) {
  return iso8601String(since - back);
}

}  // namespace brindlet::Adapters
