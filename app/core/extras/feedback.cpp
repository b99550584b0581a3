/*
 * Checks a feedback draft, describes the app and system, and posts the whole as JSON. `problem`
 * gives the first complaint to show the user, and `payload` trims the same fields the same way, so
 * what was checked is what goes out. Neither `payload` nor `send` calls `problem`, so the caller
 * has to do so first. `endpoint` decides whether there is a usable address to pass to `send`,
 * which reduces the reply to one of three results.
 */
#include "core/extras/feedback.h"

#include <sys/utsname.h>

#include <algorithm>
#include <array>

#include "base/app_info.h"
#include "base/atomic_file.h"
#include "base/brindlet_error.h"
#include "base/enum_table.h"
#include "model/json.h"
#include "text/text.h"

namespace brindlet {

namespace {

using Kind = FeedbackDraft::Kind;

// These words are sent as the "kind" and also become the labels. Each must start with a lower-case
// ASCII letter, because `label` capitalises it by arithmetic on that one byte.
constexpr EnumTable kinds{std::to_array<RawText<Kind>>({
    {Kind::idea, "idea"},
    {Kind::problem, "problem"},
    {Kind::question, "question"},
})};

constexpr std::size_t longest = 2000;
constexpr std::size_t longestAddress = 254;

// One or more characters that are neither white space nor "@".
bool plainRun(std::u32string_view run) {
  return !run.empty() && std::none_of(run.begin(), run.end(),
                                      [](char32_t c) { return c == U'@' || text::isWhiteSpaceProperty(c); });
}

std::string versionOr(std::string_view version, std::string_view fallback) {
  return std::string(version.empty() ? fallback : version);
}

}  // namespace

// This list is separate from the table above, so a new kind has to be added to both, and to
// `prompt`.
const std::vector<Kind>& FeedbackDraft::allKinds() {
  static const std::vector<Kind> all{Kind::idea, Kind::problem, Kind::question};
  return all;
}

std::string_view FeedbackDraft::rawValue(Kind kind) { return kinds.rawValue(kind); }
std::optional<Kind> FeedbackDraft::kindFromRaw(std::string_view raw) { return kinds.fromRaw(raw); }

std::string FeedbackDraft::label(Kind kind) {
  std::string raw(rawValue(kind));
  raw[0] = static_cast<char>(raw[0] - 'a' + 'A');
  return raw;
}

std::string FeedbackDraft::prompt(Kind kind) {
  switch (kind) {
    case Kind::idea:
      return "What would you like " + std::string(AppInfo::name) + " to do?";
    case Kind::problem:
      return "What happened, and what did you expect?";
    case Kind::question:
      return "What would you like to know?";
  }
  return {};
}

// The message is checked before the address, and only the first problem is reported. Length is
// counted in characters after trimming, so exactly 2000 pass and surrounding blank lines cost
// nothing. An empty address is fine, as it is optional.
std::optional<std::string> FeedbackDraft::problem() const {
  const std::string_view trimmed = text::trimmedWhitespaceAndNewlines(message);
  if (trimmed.empty()) return "Write a few words first.";
  if (const std::size_t count = text::characterCount(trimmed); count > longest) {
    return "That's a bit long. Trim it to " + std::to_string(longest) + " characters (it's " + std::to_string(count) +
           ").";
  }
  const std::string_view address = text::trimmedSpacesAndTabs(email);
  if (!address.empty() && !isEmail(address)) return "That email address doesn't look right. Fix it, or leave it empty.";
  return std::nullopt;
}

bool FeedbackDraft::isEmail(std::string_view candidate) {
  if (text::characterCount(candidate) > longestAddress) return false;
  // ^[^\s@]+@[^\s@]+\.[^\s@]{2,}$: one "@" with a plain run before it, and after it a plain run
  // holding a point with something before it and at least two characters after it.
  const std::u32string scalars = text::scalars(candidate);
  // The view borrows from `scalars`, which must stay alive while `all` and `domain` are in use.
  const std::u32string_view all(scalars);
  const std::size_t at = all.find(U'@');
  if (at == std::u32string_view::npos || !plainRun(all.substr(0, at))) return false;
  const std::u32string_view domain = all.substr(at + 1);
  // The split was at the first "@", so a second one lies in the domain and is refused here.
  if (!plainRun(domain)) return false;
  // Starting at 1 demands something before the point, and the bound demands two characters after
  // it. For "a.io", of size 4, point 1 passes since 3 < 4; for "a.b", of size 3, the loop doesn't
  // run.
  for (std::size_t point = 1; point + 2 < domain.size(); ++point) {
    if (domain[point] == U'.') return true;
  }
  return false;
}

Value::Dict FeedbackDraft::payload(const std::string& app, const std::string& system) const {
  Value::Dict sent{{"kind", Value(rawValue(kind))},
                   {"message", Value(text::trimmedWhitespaceAndNewlines(message))},
                   {"app", Value(app)},
                   {"system", Value(system)}};
  // Without an address the "email" key is left out altogether rather than sent empty.
  if (const std::string_view address = text::trimmedSpacesAndTabs(email); !address.empty()) {
    sent.emplace("email", Value(address));
  }
  return sent;
}

namespace Feedback {

std::optional<std::string> endpoint(const UserDefaults& defaults, std::string_view builtIn) {
  const auto stored = defaults.value(urlKey);
  // A stored string replaces the built-in address even if it is unusable, in which case the result
  // is nothing, not the built-in one. A stored value of another type is ignored.
  const std::string address = stored && stored->isString() ? *stored->stringPayload() : std::string(builtIn);
  const std::size_t colon = address.find(':');
  if (colon == std::string::npos) return std::nullopt;
  const std::string_view scheme = std::string_view(address).substr(0, colon);
  if (scheme != "http" && scheme != "https") return std::nullopt;
  // Taking each byte as unsigned matters: where `char` is signed, bytes of non-ASCII letters would
  // be negative and count as control characters.
  if (std::any_of(address.begin(), address.end(), [](unsigned char c) { return c <= ' ' || c == 0x7F; })) {
    return std::nullopt;
  }
  return address;
}

std::optional<std::string> supportEmail(std::string_view builtIn) {
  const std::string_view trimmed = text::trimmedSpacesAndTabs(builtIn);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

std::string appDescription(std::string_view version) {
  return std::string(AppInfo::name) + " " + versionOr(version, "development");
}

// The text `PRETTY_NAME="Linux 1"` with machine "x86_64" gives "Linux 1 (x86_64)". The loop runs
// to the end, so the last non-empty entry wins, and without one the name stays "Linux".
std::string systemDescription(std::string_view osRelease, std::string_view machine) {
  std::string pretty = "Linux";
  for (std::string_view rest = osRelease; !rest.empty();) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.starts_with("PRETTY_NAME=")) continue;
    // 12 is the length of "PRETTY_NAME=".
    line.remove_prefix(12);
    // The size check keeps a lone quote mark from being taken for both the opening and the closing
    // one.
    if (line.size() >= 2 && (line.front() == '"' || line.front() == '\'') && line.back() == line.front()) {
      line = line.substr(1, line.size() - 2);
    }
    if (!line.empty()) pretty = std::string(line);
  }
  return pretty + " (" + std::string(machine.empty() ? "unknown processor" : machine) + ")";
}

std::string systemDescription() {
  std::string osRelease;
  // The first path that can be read ends the search. If neither can, the text stays empty and the
  // description falls back to "Linux"; a failing `uname` likewise leads to "unknown processor".
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    try {
      osRelease = AtomicFile::readWhole(path);
      break;
    } catch (const BrindletError&) {
    }
  }
  struct utsname names {};
  const std::string machine = uname(&names) == 0 ? names.machine : "";
  return systemDescription(osRelease, machine);
}

// The draft and the strings are taken by value, so they live in the coroutine while it waits.
// `http` is a reference and must outlive the call.
asio::awaitable<FeedbackResult> send(HttpClient& http, FeedbackDraft draft, std::string url, std::string version,
                                     std::chrono::milliseconds limit) {
  HttpRequest request;
  request.method = "POST";
  request.url = std::move(url);
  request.timeout = limit;
  request.headers = {{"Content-Type", "application/json"},
                     {"User-Agent", std::string(AppInfo::name) + "/" + versionOr(version, "0")}};
  request.body = json::write(Value(draft.payload(appDescription(version), systemDescription())));
  try {
    // Nothing here cancels this token, so within this function `limit` is the only bound set on
    // the request.
    CancellationToken uncancelled;
    const HttpResponse response = co_await http.send(std::move(request), std::move(uncancelled));
    // Only 200 counts as sent. Other statuses apart from 429, and exceptions derived from
    // `std::exception`, all end as `failed`, so the caller learns no cause.
    if (response.status == 200) co_return FeedbackResult::sent;
    if (response.status == 429) co_return FeedbackResult::rateLimited;
  } catch (const std::exception&) {
  }
  co_return FeedbackResult::failed;
}

}  // namespace Feedback

}  // namespace brindlet
