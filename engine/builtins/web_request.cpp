/*
 * Sends one HTTP request built from a step's settings and hands back the status, the text and the
 * parsed JSON. The run operation checks the URL, fills the request with help from headerLines and
 * timeLimit, awaits the shared client, and then either throws for an error status or packs the
 * answer. webRequest joins that operation to its descriptor and to the rule that words its review
 * row.
 */
#include "builtins/web_request.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "builtins/category.h"
#include "base/brindlet_error.h"
#include "http/http_client.h"
#include "http/web_address.h"
#include "model/json.h"
#include "text/text.h"

namespace brindlet::Builtins {

namespace {

// "Name: value" lines; lines without a colon or without a name are skipped, and a later line
// replaces an earlier one of the same name (names compare without regard to case).
std::vector<HttpHeader> headerLines(std::string_view text) {
  std::vector<HttpHeader> headers;
  for (std::string_view line : text::splitLines(text)) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    HttpHeader header{std::string(text::trimmedSpacesAndTabs(line.substr(0, colon))),
                      std::string(text::trimmedSpacesAndTabs(line.substr(colon + 1)))};
    if (header.name.empty()) continue;
    const auto earlier = std::find_if(headers.begin(), headers.end(), [&](const HttpHeader& h) {
      return text::caseInsensitiveEqual(h.name, header.name);
    });
    // The replacement keeps the earlier line's place in the order but takes the later line's
    // spelling of the name.
    if (earlier != headers.end()) {
      *earlier = std::move(header);
    } else {
      headers.push_back(std::move(header));
    }
  }
  return headers;
}

// Seconds as the request's limit; none for zero, less, or more than anyone waits.
std::chrono::milliseconds timeLimit(double seconds) {
  // Phrased this way to catch NaN too. The empty duration is zero, which stands for no limit.
  if (!(seconds > 0)) return {};
  // Rounded up so that a tiny limit can't become zero and so turn into none: 0.0004 seconds gives
  // 1 millisecond.
  const double milliseconds = std::ceil(seconds * 1000);
  // Also keeps infinity and huge numbers from the cast below, which would be undefined for values
  // a long long can't hold.
  if (milliseconds >= 1e12) return {};
  return std::chrono::milliseconds(static_cast<long long>(milliseconds));
}

// The answer's bytes as JSON; null when they are not JSON in UTF-8.
Value parsedJson(const std::string& bytes) {
  // An answer that is the JSON word null gives the same result as one that isn't JSON, so later
  // steps can't tell the two apart.
  if (!text::isValidUtf8(bytes)) return Value();
  try {
    return json::parse(bytes);
  } catch (const BrindletError&) {
    return Value();
  }
}

asio::awaitable<Value::Dict> run(Params params, ActionContext context) {
  const std::string url = params.requiredString("url");
  // The parse serves as a check alone; the request carries the URL as it was written.
  if (!WebAddress::parse(url)) {
    throw BrindletError::message("\u201C" + url + "\u201D isn't a valid URL");
  }
  HttpRequest request;
  request.url = url;
  request.timeout = timeLimit(params.number("timeout"));
  request.method = params.string("method");
  request.headers = headerLines(params.string("headers"));
  request.body = params.string("body");

  const HttpResponse response =
      co_await context.services->http->send(std::move(request), context.cancellation);

  // With the setting on, 404 ends the step while 302 goes through. With it off, later steps can
  // judge the status for themselves.
  if (params.boolean("failOnError") && response.status >= 400) {
    throw BrindletError::message("Server answered with HTTP " +
                                 text::formatNumber(response.status));
  }
  // The text is repaired to valid UTF-8, but the JSON is read from the raw bytes: one bad byte
  // still gives a readable body, with a null "json".
  co_return Value::Dict{{"status", response.status},
                        {"body", text::sanitizedUtf8(response.body)},
                        {"json", parsedJson(response.body)}};
}

std::optional<RiskRow> requestRow(const Step& step) {
  return RiskRow{"Contacts a web address", entryText(step.params, "method") + " " + entryText(step.params, "url"),
                 RiskLevel::reaches};
}

}  // namespace

ActionDefinition webRequest() {
  std::vector<Choice> methods;
  for (const char* method : {"GET", "POST", "PUT", "PATCH", "DELETE"}) {
    methods.push_back({.value = method, .label = method});
  }
  ActionDescriptor descriptor{.type = "http",
                              .name = "Web Request",
                              .summary = "Call a URL and read the response",
                              .icon = "network",
                              .category = std::string(Category::filesAndWeb),
                              .namePrefix = "http"};
  descriptor.params = {
      {.key = "url",
       .label = "URL",
       .kind = ParamKind::text(),
       .placeholder = "https://example.com/api",
       .required = true},
      {.key = "method",
       .label = "Method",
       .kind = ParamKind::choice(std::move(methods)),
       .defaultValue = "GET"},
      {.key = "headers",
       .label = "Headers",
       .kind = ParamKind::multiline(),
       .placeholder = "Content-Type: application/json",
       .help = "One \u201CName: value\u201D per line"},
      {.key = "body", .label = "Body", .kind = ParamKind::multiline()},
      {.key = "timeout", .label = "Timeout (s)", .kind = ParamKind::number(), .defaultValue = 30},
      {.key = "failOnError",
       .label = "Fail on HTTP errors",
       .kind = ParamKind::boolean(),
       .defaultValue = true},
  };
  descriptor.outputs = {
      {.key = "status", .label = "Status code"},
      {.key = "body", .label = "Response text"},
      {.key = "json", .label = "Parsed JSON"},
  };
  // An empty list is a statement that no setting names a place; plain braces would leave the
  // optional unset, meaning unstated.
  descriptor.risk = {.review = RiskStatement::rule(requestRow),
                     .sendsData = true,
                     .placeSettings = std::vector<std::string>()};
  return {.descriptor = std::move(descriptor), .run = run};
}

}  // namespace brindlet::Builtins
