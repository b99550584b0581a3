#pragma once
// The only road from the payments to the network: plain HTTPS GETs to the providers' API hosts
// (PaymentHosts), asking for JSON, keeping no cookies, following no redirects, so a key never
// reaches another host.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "http/http_client.h"
#include "payments/payment_request.h"

namespace brindlet::PaymentNetwork {

// Whether the address may be fetched: visible ASCII only, scheme exactly "https", a host among
// the providers' API hosts, no user part, no explicit port (not even 443).
bool isAllowed(std::string_view url);

// For tests only, and only ever passed in code: the hosts are reached on 127.0.0.1 at `port`,
// with certificates checked against the CA in `caFile`.
struct TestRoute {
  int port = 0;
  std::string caFile;
};

// The most of one answer that is taken: a page of events is a few hundred kilobytes, and the
// adapters parse what they are given whole.
inline constexpr std::size_t largestAnswer = std::size_t{8} << 20;

// The fetch the adapters are handed, sending through `client`. Every
// request goes out as a GET of its address as written, with its headers and "Accept:
// application/json" (replacing any other), within 20 s of silence and 60 s in all. Any status
// is an answer, a refused redirect's included, with no headers copied. An answer whose body
// goes on past largestAnswer throws PaymentError::unexpected("larger than 8 MB"): the transport
// stops receiving there, so no more is ever held. An address that
// isn't allowed throws PaymentError::unexpected("an address that isn't the provider's") before
// anything is sent; a request that gets no answer throws PaymentError::offline().
PaymentFetch fetch(std::shared_ptr<HttpClient> client, std::optional<TestRoute> route = std::nullopt);

}  // namespace brindlet::PaymentNetwork
