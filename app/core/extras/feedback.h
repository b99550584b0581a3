#pragma once
// A note for the makers: the draft the Send Feedback sheet edits with its checks, the JSON
// object that is sent, where it goes, the descriptions of the program and the system that
// travel with it, and the one POST that delivers it with its three outcomes. Nothing is kept,
// retried or queued.
#include <asio/awaitable.hpp>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/http_client.h"
#include "model/value.h"
#include "stores/user_defaults.h"

namespace brindlet {

struct FeedbackDraft {
  enum class Kind { idea, problem, question };

  Kind kind = Kind::idea;
  std::string message{};
  std::string email{};  // optional reply address, as typed

  friend bool operator==(const FeedbackDraft&, const FeedbackDraft&) = default;

  static const std::vector<Kind>& allKinds();
  static std::string_view rawValue(Kind kind);
  static std::optional<Kind> kindFromRaw(std::string_view raw);
  // "Idea", "Problem", "Question".
  static std::string label(Kind kind);
  // The hint in the empty message field.
  static std::string prompt(Kind kind);

  // The first thing wrong with the draft, as a sentence for the person; nothing when it may go.
  std::optional<std::string> problem() const;
  static bool isEmail(std::string_view text);
  // The object that is sent: kind, message (trimmed), app, system, and email when one is given.
  Value::Dict payload(const std::string& app, const std::string& system) const;
};

enum class FeedbackResult { sent, rateLimited, failed };

namespace Feedback {

// The user setting that overrides the build's feedback address.
inline constexpr std::string_view urlKey = "FeedbackURL";
inline constexpr std::chrono::seconds timeLimit{20};

// The stored "FeedbackURL" when it is text (used as it is), else the build's address; nothing
// unless that is an http or https address.
std::optional<std::string> endpoint(const UserDefaults& defaults, std::string_view builtIn);
// The build's support address trimmed of spaces and tabs; nothing when empty.
std::optional<std::string> supportEmail(std::string_view builtIn);
// The program's name and version ("development" without one).
std::string appDescription(std::string_view version);
// The distribution's PRETTY_NAME (from os-release text; "Linux" without one) and the processor.
std::string systemDescription(std::string_view osRelease, std::string_view machine);
// The same for this system: /etc/os-release (else /usr/lib/os-release) and uname's machine.
std::string systemDescription();

// Posts the draft once as JSON and tells how it went; never throws. `limit` bounds the whole
// exchange.
asio::awaitable<FeedbackResult> send(HttpClient& http, FeedbackDraft draft, std::string url, std::string version,
                                     std::chrono::milliseconds limit = timeLimit);

}  // namespace Feedback

}  // namespace brindlet
