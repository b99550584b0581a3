#include "curl_transfer.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/app_info.h"
#include "base/brindlet_error.h"
#include "http/web_address.h"

namespace brindlet {

namespace {

// Answers beyond this size end the transfer instead of filling the memory.
constexpr std::size_t maxBodyBytes = std::size_t{100} * 1024 * 1024;
constexpr long maxRedirects = 10;
// How long one wait for the network lasts at most before the transfer looks around again.
constexpr int pollMilliseconds = 1000;

struct EasyCleanup {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListCleanup {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlCleanup {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using Easy = std::unique_ptr<CURL, EasyCleanup>;
using CurlList = std::unique_ptr<curl_slist, ListCleanup>;
using Url = std::unique_ptr<CURLU, UrlCleanup>;

// What the server sends back while the transfer runs.
struct Received {
  std::size_t bodyLimit = 0;  // the request's, when it set one
  std::vector<HttpHeader> headers;
  std::string body;
  bool tooLarge = false;
  bool cut = false;
};

bool isSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmedSpacesAndTabs(std::string_view s) {
  while (!s.empty() && isSpaceOrTab(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpaceOrTab(s.back())) s.remove_suffix(1);
  return s;
}

// Header names compare without regard to (ASCII) case.
bool hasHeader(const std::vector<HttpHeader>& headers, std::string_view name) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  return std::ranges::any_of(headers, [&](const HttpHeader& header) {
    return std::ranges::equal(header.name, name, {}, lower, lower);
  });
}

// An HTTP token: what a method may be written with.
bool isToken(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    const bool alphanumeric =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alphanumeric && std::string_view("!#$%&'*+-.^_`|~").find(c) == std::string_view::npos) {
      return false;
    }
  }
  return true;
}

// Whether the text could end a header line early and start another one.
bool breaksLine(std::string_view s) {
  return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

std::size_t receiveBody(char* data, std::size_t size, std::size_t count, void* context) {
  auto& received = *static_cast<Received*>(context);
  const std::size_t bytes = size * count;
  if (received.bodyLimit > 0 && received.body.size() + bytes > received.bodyLimit) {
    received.body.append(data, received.bodyLimit - received.body.size());
    received.cut = true;
    return 0;  // anything but `bytes` ends the transfer
  }
  if (received.body.size() + bytes > maxBodyBytes) {
    received.tooLarge = true;
    return 0;
  }
  received.body.append(data, bytes);
  return bytes;
}

// Called once for each header line of every answer, redirects and interim answers included;
// a status line starts a new answer, so only the final answer's headers remain.
std::size_t receiveHeader(char* data, std::size_t size, std::size_t count, void* context) {
  auto& headers = static_cast<Received*>(context)->headers;
  const std::size_t bytes = size * count;
  std::string_view line(data, bytes);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);

  if (line.starts_with("HTTP/")) {
    headers.clear();
  } else if (!line.empty() && isSpaceOrTab(line.front())) {
    // An old-style continuation of the previous header's value.
    if (!headers.empty()) headers.back().value += " " + std::string(trimmedSpacesAndTabs(line));
  } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
    headers.push_back({std::string(trimmedSpacesAndTabs(line.substr(0, colon))),
                       std::string(trimmedSpacesAndTabs(line.substr(colon + 1)))});
  }
  return bytes;
}

// Whether libcurl is handed a body: any non-empty body, and an empty one for POST.
bool sendsBody(const HttpRequest& request, const std::string& method) {
  return !request.body.empty() || method == "POST";
}

CurlList curlList(const std::vector<std::string>& lines) {
  curl_slist* list = nullptr;
  for (const std::string& line : lines) {
    curl_slist* longer = curl_slist_append(list, line.c_str());
    if (longer == nullptr) {
      curl_slist_free_all(list);
      throw std::bad_alloc();
    }
    list = longer;
  }
  return CurlList(list);
}

CurlList headerList(const HttpRequest& request, const std::string& method) {
  std::vector<std::string> lines;
  for (const HttpHeader& header : request.headers) {
    if (header.name.empty() || header.name.find(':') != std::string::npos ||
        breaksLine(header.name) || breaksLine(header.value)) {
      throw BrindletError::message("\u201C" + header.name +
                                   "\u201D isn't a header that can be sent");
    }
    // "Name;" is how libcurl is told to send a header with an empty value.
    lines.push_back(header.value.empty() ? header.name + ";" : header.name + ": " + header.value);
  }
  // libcurl would add a form content type to a body and ask large bodies to wait for a
  // go-ahead; the request is sent as given instead. "Name:" removes such a header.
  if (sendsBody(request, method) && !hasHeader(request.headers, "Content-Type")) {
    lines.emplace_back("Content-Type:");
  }
  if (!hasHeader(request.headers, "Expect")) lines.emplace_back("Expect:");
  return curlList(lines);
}

// The request's address for libcurl: only an address WebAddress accepts, written out again from
// its parts, and parsed by libcurl with no guessing of a scheme, so that the request goes where
// the check says. Unless `pathAsIs`, libcurl resolves "." and ".." segments of the path.
Url urlOf(const std::string& text, bool pathAsIs) {
  const auto invalid = [&] { return BrindletError::message("\u201C" + text + "\u201D isn't a valid URL"); };
  const std::optional<WebAddress> address = WebAddress::parse(text);
  if (!address) throw invalid();
  Url url(curl_url());
  if (!url) throw std::bad_alloc();
  const std::string checked = address->text();
  if (curl_url_set(url.get(), CURLUPART_URL, checked.c_str(), pathAsIs ? CURLU_PATH_AS_IS : 0) != CURLUE_OK) {
    throw invalid();
  }
  return url;
}

void setMethodAndBody(CURL* easy, const HttpRequest& request, const std::string& method) {
  if (sendsBody(request, method)) {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
  }
  // GET and POST are left to libcurl, which then handles redirects as browsers do (a POST
  // answered with 303 goes on as a GET); every other method is sent exactly as written.
  if (method == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else if (method != "POST" && !(method == "GET" && request.body.empty())) {
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
}

long timeoutMilliseconds(const HttpRequest& request) {
  const auto ms = request.timeout.count();
  return ms <= 0 ? 0L : static_cast<long>(ms);
}

// Connecting may take that long, and after that less than a byte a second for that long ends
// the transfer.
void setIdleTimeout(CURL* easy, const HttpRequest& request) {
  const auto ms = request.idleTimeout.count();
  if (ms <= 0) return;
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ms));
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(ms / 1000)));
}

// "host:443:127.0.0.1:port" for each host of a test's local route.
CurlList localRoutes(const HttpRequest& request) {
  std::vector<std::string> lines;
  if (request.localRoute) {
    for (const std::string& host : request.localRoute->hosts) {
      lines.push_back(host + ":443:127.0.0.1:" + std::to_string(request.localRoute->port));
    }
  }
  return curlList(lines);
}

}  // namespace

CurlTransfer::CurlTransfer(HttpRequest request)
    : request_(std::move(request)), multi_(curl_multi_init()) {
  if (multi_ == nullptr) throw std::bad_alloc();
}

CurlTransfer::~CurlTransfer() { curl_multi_cleanup(multi_); }

void CurlTransfer::cancel() {
  cancelled_ = true;
  curl_multi_wakeup(multi_);
}

HttpResponse CurlTransfer::run() {
  const std::string method = request_.method.empty() ? "GET" : request_.method;
  if (!isToken(method))
    throw BrindletError::message("\u201C" + method + "\u201D isn't an HTTP method");
  const CurlList headers = headerList(request_, method);
  const Url url = urlOf(request_.url, request_.pathAsIs);

  const Easy easy(curl_easy_init());
  if (!easy) throw std::bad_alloc();
  Received received;
  received.bodyLimit = request_.bodyLimit;
  char errorText[CURL_ERROR_SIZE] = "";
  const std::string userAgent(AppInfo::name);

  const char* protocols = request_.httpsOnly ? "https" : "http,https";
  const CurlList routes = localRoutes(request_);

  CURL* e = easy.get();
  curl_easy_setopt(e, CURLOPT_CURLU, url.get());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, request_.followRedirects ? 1L : 0L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, maxRedirects);
  curl_easy_setopt(e, CURLOPT_PATH_AS_IS, request_.pathAsIs ? 1L : 0L);
  curl_easy_setopt(e, CURLOPT_VERBOSE, 0L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMilliseconds(request_));
  setIdleTimeout(e, request_);
  if (request_.localRoute) {
    curl_easy_setopt(e, CURLOPT_CONNECT_TO, routes.get());
    curl_easy_setopt(e, CURLOPT_CAINFO, request_.localRoute->caFile.c_str());
  }
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // every encoding libcurl can decode
  curl_easy_setopt(e, CURLOPT_USERAGENT, userAgent.c_str());
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, receiveBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &received);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, receiveHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &received);
  setMethodAndBody(e, request_, method);

  if (curl_multi_add_handle(multi_, e) != CURLM_OK) throw std::bad_alloc();
  const CURLcode result = perform(e);
  curl_multi_remove_handle(multi_, e);

  if (cancelled_) throw CancelledError();
  if (received.tooLarge) throw BrindletError::message("The answer is larger than 100 MB");
  if (result != CURLE_OK && !(received.cut && result == CURLE_WRITE_ERROR)) {
    throw BrindletError::message(errorText[0] != '\0' ? errorText : curl_easy_strerror(result));
  }
  long status = 0;
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
  return HttpResponse{static_cast<int>(status), std::move(received.headers),
                      std::move(received.body), received.cut};
}

CURLcode CurlTransfer::perform(CURL* easy) {
  int running = 1;
  while (!cancelled_) {
    const CURLMcode code = curl_multi_perform(multi_, &running);
    if (code != CURLM_OK) throw BrindletError::message(curl_multi_strerror(code));
    if (running == 0) break;
    curl_multi_poll(multi_, nullptr, 0, pollMilliseconds, nullptr);
  }
  int queued = 0;
  while (const CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == easy) return message->data.result;
  }
  return CURLE_ABORTED_BY_CALLBACK;  // cancelled before it ended
}

}  // namespace brindlet
