/*
 * Checks the web addresses that open a prepared post on each channel, the site that stands for a
 * channel, and the stored names. composeURL trims the text and link, refuses if both are empty,
 * and encodes them in the way the channel expects. Mastodon has no single site, so its host comes
 * from the person's server name. A bad name makes composeURL fail, whereas site falls back to a
 * general address.
 */
#include "builtins/helpers/post_channels.h"

#include <gtest/gtest.h>

#include "engine/builtins/builtin_steps.h"

namespace brindlet {
namespace {

std::string composeFailure(PostChannel channel, const char* text, const char* link, const char* server) {
  // The address is thrown away because only the message of the failure matters here.
  return testing::failureOf([&] { composeURL(channel, text, link, server); });
}

TEST(PostChannel, ComposeAddressesCarryTheTextAndTheLinkTheChannelsWay) {
  struct Case {
    PostChannel channel;
    const char* text;
    const char* link;
    const char* expected;
  };
  // X gets the link in a parameter of its own, while Bluesky gets it after the text with a space
  // between, or alone if the text is blank. Inside a value, "=" and "&" are encoded so they can't
  // start a new parameter, but the colon and slashes of a link stay.
  const Case cases[] = {
      {PostChannel::x, " New post ", " https://example.com/a?b=1 ",
       "https://x.com/intent/post?text=New%20post&url=https://example.com/a?b%3D1"},
      {PostChannel::threads, "Hi", "", "https://www.threads.com/intent/post?text=Hi"},
      {PostChannel::x, "", "https://example.com",
       "https://x.com/intent/post?text=&url=https://example.com"},
      {PostChannel::bluesky, "New post", "https://example.com",
       "https://bsky.app/intent/compose?text=New%20post%20https://example.com"},
      {PostChannel::bluesky, "\n", "https://example.com",
       "https://bsky.app/intent/compose?text=https://example.com"},
      {PostChannel::mastodon, "1+1 & more = #fun", "",
       "https://mastodon.social/share?text=1%2B1%20%26%20more%20%3D%20%23fun"},
      {PostChannel::x, "50% caf\u00E9", "", "https://x.com/intent/post?text=50%25%20caf%C3%A9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(composeURL(c.channel, c.text, c.link, "mastodon.social"), c.expected) << c.text;
  }
}

TEST(PostChannel, APlusArrivesEncodedForEveryChannel) {
  // In a query, a bare plus is commonly read as a space, so "a+b" would arrive as "a b". Looping
  // over the full list covers new channels too.
  for (PostChannel channel : allPostChannels) {
    const std::string address = composeURL(channel, "a+b", "", "mastodon.social");
    EXPECT_NE(address.find("a%2Bb"), std::string::npos) << address;
    EXPECT_EQ(address.find('+'), std::string::npos) << address;
  }
}

TEST(PostChannel, MastodonUsesThePersonsServerAsALowerCaseHost) {
  // People may paste an address instead of a name, so the scheme, the path and the letter case are
  // all removed.
  for (const char* server : {"Mastodon.Social", "https://mastodon.social", " mastodon.social/@me ",
                             "HTTPS://MASTODON.SOCIAL/"}) {
    EXPECT_EQ(composeURL(PostChannel::mastodon, "hi", "", server),
              "https://mastodon.social/share?text=hi")
        << server;
  }
  // A host with letters outside ASCII is written in its Punycode form.
  EXPECT_EQ(composeURL(PostChannel::mastodon, "hi", "", "m\u00E4stodon.de"),
            "https://xn--mstodon-5wa.de/share?text=hi");
}

TEST(PostChannel, RefusesNothingToPostAndServersThatAreNoHostName) {
  const std::string serverMessage = "Mastodon needs your server's name, such as mastodon.social";
  EXPECT_EQ(composeFailure(PostChannel::x, "  ", "\n", ""), "There's nothing to post: the text is empty");
  EXPECT_EQ(composeFailure(PostChannel::mastodon, "", "", "mastodon.social"),
            "There's nothing to post: the text is empty");
  // The name needs a dot and may not contain spaces, underscores or a port.
  for (const char* server : {"mastodon", "my server.social", "", "  ", "https://", "host_name.org",
                             "mastodon.social:443"}) {
    EXPECT_EQ(composeFailure(PostChannel::mastodon, "hi", "", server), serverMessage) << server;
  }
  // This name gets past the check on the server's name and fails only when the address is built,
  // hence the different message.
  EXPECT_EQ(composeFailure(PostChannel::mastodon, "hi", "", "a..social"),
            "That couldn't be made into an address to open");
}

TEST(PostChannel, SiteStandsForTheChannel) {
  EXPECT_EQ(site(PostChannel::x, "ignored.example"), "x.com");
  EXPECT_EQ(site(PostChannel::bluesky, ""), "bsky.app");
  EXPECT_EQ(site(PostChannel::threads, ""), "www.threads.com");
  EXPECT_EQ(site(PostChannel::mastodon, " https://Fosstodon.org/@someone/123 "), "fosstodon.org");
  // A placeholder that hasn't been filled in isn't a host name, so the general site is used
  // instead of an error.
  EXPECT_EQ(site(PostChannel::mastodon, "{{global.server}}"), "joinmastodon.org");
  EXPECT_EQ(site(PostChannel::mastodon, ""), "joinmastodon.org");
  EXPECT_EQ(site(PostChannel::mastodon, "//"), "joinmastodon.org");
}

TEST(PostChannel, StoredTextsAndNames) {
  std::vector<std::pair<std::string_view, std::string_view>> seen;
  for (PostChannel channel : allPostChannels) {
    seen.emplace_back(rawValue(channel), name(channel));
    // Each stored text must lead back to its own channel, or saved choices would change when
    // loaded.
    EXPECT_EQ(postChannelFromRaw(rawValue(channel)), channel);
  }
  const std::vector<std::pair<std::string_view, std::string_view>> expected = {
      {"x", "X"}, {"bluesky", "Bluesky"}, {"threads", "Threads"}, {"mastodon", "Mastodon"}};
  EXPECT_EQ(seen, expected);
  const std::vector<Choice> choices = {
      {"x", "X"}, {"bluesky", "Bluesky"}, {"threads", "Threads"}, {"mastodon", "Mastodon"}};
  EXPECT_EQ(postChannelChoices(), choices);
  // "X" is the name shown to people and "x" the stored text; only the stored one is accepted.
  EXPECT_EQ(postChannelFromRaw("X"), std::nullopt);
  EXPECT_EQ(postChannelFromRaw(""), std::nullopt);
}

}  // namespace
}  // namespace brindlet
