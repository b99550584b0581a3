#pragma once
// The social networks a post can be composed for. Builds the web address that opens the
// network's compose page already filled in; the person sends the post themselves.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/choice.h"

namespace brindlet {

enum class PostChannel { x, bluesky, threads, mastodon };

inline constexpr std::array<PostChannel, 4> allPostChannels = {
    PostChannel::x, PostChannel::bluesky, PostChannel::threads, PostChannel::mastodon};

// The stored text ("bluesky") and the name people see ("Bluesky").
std::string_view rawValue(PostChannel channel);
std::string_view name(PostChannel channel);
// Exactly one of the stored texts; anything else gives nothing.
std::optional<PostChannel> postChannelFromRaw(std::string_view raw);

// The channels for the channel picker: value the stored text, label the name.
const std::vector<Choice>& postChannelChoices();

// The host whose website stands for the channel. For Mastodon the person's server from the
// setting, or the project's own site while the setting is empty or holds a reference.
std::string site(PostChannel channel, std::string_view server);

// The https address of the channel's compose page with the trimmed text and link filled in
// (Mastodon: on the person's server). Throws BrindletError::message when there is nothing to
// post or the Mastodon server isn't a host name.
std::string composeURL(PostChannel channel, std::string_view text, std::string_view link,
                       std::string_view server);

}  // namespace brindlet
