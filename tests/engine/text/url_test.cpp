// The engine's one URL reader.
#include "text/url.h"

#include <gtest/gtest.h>

namespace brindlet {
namespace {

TEST(Url, ReadsItsParts) {
  const auto url = Url::parse("HTTPS://user@Example.com:8080/a%20b/c?x=1&y&z=a%2Bb+c#top");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->scheme(), "HTTPS");
  EXPECT_EQ(url->host(), "Example.com");
  EXPECT_EQ(url->path(), "/a b/c");
  // Items are split before decoding. "%2B" becomes a plus and a written plus stays one, not a
  // space; a name without "=" has no value rather than an empty one.
  EXPECT_EQ(url->queryItems(), (std::vector<Url::QueryItem>{
                                   {"x", "1"}, {"y", std::nullopt}, {"z", "a+b+c"}}));
}

TEST(Url, IsLenientButNotBlind) {
  EXPECT_TRUE(Url::parse("myapp://do it?x=a b")->hasScheme());
  EXPECT_FALSE(Url::parse("/bare/path")->hasScheme());
  EXPECT_FALSE(Url::parse("word")->hasScheme());
  // A scheme can't begin with a digit.
  EXPECT_FALSE(Url::parse("1x:y")->hasScheme());
  EXPECT_FALSE(Url::parse("mailto:a@b")->host());
  EXPECT_FALSE(Url::parse(""));
  EXPECT_FALSE(Url::parse("http://host:port/"));
  EXPECT_FALSE(Url::parse("http://[::1/"));
  // One bad byte keeps the whole path undecoded: even "%41", which would be "A", stays.
  EXPECT_EQ(Url::parse("x:/%FF%41")->path(), "/%FF%41") << "bytes that aren't UTF-8 stay as written";
}

}  // namespace
}  // namespace brindlet
