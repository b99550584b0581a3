/*
 * Builds a channel's compose address from a table that holds its stored text, shown name and host.
 * composeURL trims the text and link, refuses when both are empty, then encodes them into the
 * query the channel's page takes. Mastodon has no fixed host, so its server setting is read in two
 * ways: site is lenient and falls back to the project's site, while composeURL insists on a host
 * name and throws without one.
 */
#include "builtins/helpers/post_channels.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "builtins/helpers/percent_encoding.h"
#include "builtins/helpers/text_pieces.h"
#include "base/brindlet_error.h"
#include "base/enum_table.h"
#include "text/host_name.h"
#include "text/text.h"

namespace brindlet {

namespace {

struct ChannelFacts {
  PostChannel value;
  std::string_view raw;
  std::string_view name;
  std::string_view host;  // empty for Mastodon: the person's own server
};

constexpr EnumTable channelFacts{std::to_array<ChannelFacts>({
    {PostChannel::x, "x", "X", "x.com"},
    {PostChannel::bluesky, "bluesky", "Bluesky", "bsky.app"},
    {PostChannel::threads, "threads", "Threads", "www.threads.com"},
    {PostChannel::mastodon, "mastodon", "Mastodon", ""},
})};
// Stops the build when a channel is added to allPostChannels without a row here, since factsOf
// looks channels up in this table.
static_assert(channelFacts.size() == allPostChannels.size());

constexpr std::string_view mastodonProjectSite = "joinmastodon.org";
constexpr std::string_view exampleMastodonServer = "mastodon.social";

const ChannelFacts& factsOf(PostChannel channel) { return channelFacts[channel]; }

using QueryItem = std::pair<std::string_view, std::string_view>;

// What a query keeps unencoded: "&", "=", "+" and "#" are always encoded, so a value never
// splits, ends early or reads as a space.
constexpr std::string_view keptInQuery = "-._~!$'()*,/:;?@";

// Keys and values are both encoded, so the only bare "&" and "=" are the ones written here: a text
// of "a&b c" becomes "text=a%26b%20c".
std::string query(std::initializer_list<QueryItem> items) {
  std::string out;
  for (const auto& [key, value] : items) {
    if (!out.empty()) out += '&';
    out += percentEncoded(key, keptInQuery);
    out += '=';
    out += percentEncoded(value, keptInQuery);
  }
  return out;
}

std::string joinedMessage(std::string_view text, std::string_view link) {
  std::string message(text);
  // The space goes only between two non-empty parts, so a link on its own doesn't start with one.
  if (!message.empty() && !link.empty()) message += ' ';
  message += link;
  return message;
}

// Letters and digits of any script pass, because mastodonHost converts the name to ASCII
// afterwards. A name without a dot, such as "localhost", fails, and so does one with a port, as
// ":" isn't accepted.
bool isHostName(std::string_view host) {
  if (host.empty() || host.find('.') == std::string_view::npos) return false;
  const std::u32string scalars = text::scalars(host);
  return std::all_of(scalars.begin(), scalars.end(), [](char32_t c) {
    return c == '.' || c == '-' || text::isLetter(c) || text::isNumber(c);
  });
}

// Reduces the setting to the part after "://" and before the next "/", so "Mastodon.Social/about"
// gives "mastodon.social". host is a view into lowered, which has to stay alive as long as host is
// used.
std::string mastodonHost(std::string_view server) {
  const std::string lowered = text::lowercased(text::trimmedWhitespaceAndNewlines(server));
  std::string_view host = lowered;
  if (const auto scheme = host.find("://"); scheme != std::string_view::npos) {
    host = host.substr(scheme + 3);
  }
  host = host.substr(0, host.find('/'));
  if (!isHostName(host)) {
    throw BrindletError::message("Mastodon needs your server's name, such as " +
                                 std::string(exampleMastodonServer));
  }
  const auto ascii = text::asciiHostName(host);
  if (!ascii) throw BrindletError::message("That couldn't be made into an address to open");
  return *ascii;
}

}  // namespace

std::string_view rawValue(PostChannel channel) { return factsOf(channel).raw; }

std::string_view name(PostChannel channel) { return factsOf(channel).name; }

std::optional<PostChannel> postChannelFromRaw(std::string_view raw) { return channelFacts.fromRaw(raw); }

const std::vector<Choice>& postChannelChoices() {
  // Built on the first call and kept, in table order, so the returned reference stays valid.
  static const std::vector<Choice> choices = [] {
    std::vector<Choice> made;
    for (const ChannelFacts& entry : channelFacts)
      made.push_back(Choice{std::string(entry.raw), std::string(entry.name)});
    return made;
  }();
  return choices;
}

std::string site(PostChannel channel, std::string_view server) {
  if (channel != PostChannel::mastodon) return std::string(factsOf(channel).host);
  const std::string lowered = text::lowercased(text::trimmedWhitespaceAndNewlines(server));
  // splitAt returns at least one piece, so back() is valid; without "://" it is the whole setting.
  const std::string_view afterScheme = splitAt(lowered, "://").back();
  std::string_view host;
  for (std::string_view piece : splitAt(afterScheme, "/")) {
    // Skipping empty pieces lets the host be found behind extra leading slashes.
    if (!piece.empty()) {
      host = piece;
      break;
    }
  }
  if (host.empty() || host.find("{{") != std::string_view::npos) {
    return std::string(mastodonProjectSite);
  }
  return std::string(host);
}

std::string composeURL(PostChannel channel, std::string_view text, std::string_view link,
                       std::string_view server) {
  const std::string_view trimmedText = text::trimmedWhitespaceAndNewlines(text);
  const std::string_view trimmedLink = text::trimmedWhitespaceAndNewlines(link);
  if (trimmedText.empty() && trimmedLink.empty()) {
    throw BrindletError::message("There's nothing to post: the text is empty");
  }
  const std::string message = joinedMessage(trimmedText, trimmedLink);
  const std::string host(factsOf(channel).host);
  switch (channel) {
    case PostChannel::x:
    case PostChannel::threads:
      // These two take the link as an item of its own, left out when empty. The text item is
      // written even without text, as "text=".
      return "https://" + host + "/intent/post?" +
             (trimmedLink.empty() ? query({{"text", trimmedText}})
                                  : query({{"text", trimmedText}, {"url", trimmedLink}}));
    // Bluesky and Mastodon get a single text item, so the link travels inside the message.
    case PostChannel::bluesky:
      return "https://" + host + "/intent/compose?" + query({{"text", message}});
    case PostChannel::mastodon:
      return "https://" + mastodonHost(server) + "/share?" + query({{"text", message}});
  }
  // Each listed channel has returned by now; only a value outside the enum gets here.
  throw BrindletError::message("That couldn't be made into an address to open");
}

}  // namespace brindlet
