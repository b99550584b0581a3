/*
 * Turns an adapter's request into one restricted HTTPS GET, and its outcome into a response or a
 * PaymentError. `fetch` holds the client and the route; each call starts a `send`, which judges
 * the address, builds the request and waits for the answer. `send` takes its parameters by value,
 * so a running request doesn't depend on the function object that started it.
 */
#include "payments/payment_network.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "base/atomic_file.h"
#include "payments/payment_error.h"
#include "payments/payment_hosts.h"
#include "payments/payment_query.h"
#include "text/text.h"

namespace brindlet::PaymentNetwork {

namespace {

using namespace std::chrono_literals;

constexpr auto idle = 20s;
constexpr auto whole = 60s;

HttpRequest httpRequest(PaymentRequest request, const std::optional<TestRoute>& route) {
  HttpRequest http;
  http.method = "GET";
  http.url = std::move(request.url);
  http.timeout = whole;
  for (auto& [name, value] : request.headers) {
    // Header names ignore case but the map's keys don't, so "accept" has to be dropped too, or two
    // Accept headers would go out.
    if (!text::caseInsensitiveEqual(name, "Accept")) http.headers.push_back({name, std::move(value)});
  }
  http.headers.push_back({"Accept", "application/json"});
  http.followRedirects = false;
  http.httpsOnly = true;
  http.pathAsIs = true;
  http.idleTimeout = idle;
  http.bodyLimit = largestAnswer;
  if (route) {
    http.localRoute = HttpRequest::LocalRoute{
        {PaymentHosts::all.begin(), PaymentHosts::all.end()}, route->port, route->caFile};
  }
  return http;
}

asio::awaitable<PaymentResponse> send(std::shared_ptr<HttpClient> client, PaymentRequest request,
                                      std::optional<TestRoute> route) {
  // Has to come before the next line, which moves the address out of `request`.
  if (!isAllowed(request.url)) throw PaymentError::unexpected("an address that isn't the provider's");
  HttpRequest http = httpRequest(std::move(request), route);
  const CancellationToken never;
  HttpResponse answer;
  try {
    answer = co_await client->send(std::move(http), never);
  } catch (const std::exception&) {
    throw PaymentError::offline();
  }
  // Tested outside the try, so the catch above can't report it as offline().
  if (answer.cut) throw PaymentError::unexpected("larger than " + AtomicFile::sizeText(largestAnswer));
  co_return PaymentResponse{answer.status, std::move(answer.body), {}};
}

}  // namespace

bool isAllowed(std::string_view url) {
  // Only visible ASCII: what goes out is exactly what was judged here.
  if (std::any_of(url.begin(), url.end(), [](char c) { return c <= ' ' || c > '~'; })) return false;
  const auto parts = splitUrl(url);
  if (!parts || parts->scheme != "https") return false;
  if (std::find(PaymentHosts::all.begin(), PaymentHosts::all.end(), parts->host) ==
      PaymentHosts::all.end()) {
    return false;
  }
  // `splitUrl` takes user and port off the host, so an allowed host followed by ":443" passes the
  // test above and is refused only here.
  return !parts->hasUser && !parts->hasPort;
}

PaymentFetch fetch(std::shared_ptr<HttpClient> client, std::optional<TestRoute> route) {
  return [client = std::move(client), route](PaymentRequest request) {
    return send(client, std::move(request), route);
  };
}

}  // namespace brindlet::PaymentNetwork
