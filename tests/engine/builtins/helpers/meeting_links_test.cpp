/*
 * Checks how web links are found in free text and how one of them is chosen as the link to join a
 * meeting. detectWebLinks returns the links in the order they appear, and MeetingLink::find goes
 * through several texts, preferring a meeting host over any other link. The detector's rules on
 * punctuation and bare names therefore decide what the chooser can see.
 */
#include "builtins/helpers/meeting_links.h"

#include <gtest/gtest.h>

#include "builtins/helpers/link_detector.h"

namespace brindlet {
namespace {

using Links = std::vector<std::string>;

TEST(LinkDetector, FindsAddressesWithASchemeAndBareSiteNames) {
  struct Case {
    const char* text;
    Links expected;
  };
  const Case cases[] = {
      {"Join https://zoom.us/j/123?pwd=abc now", {"https://zoom.us/j/123?pwd=abc"}},
      {"HTTPS://Example.com/A", {"https://Example.com/A"}},
      {"Dial in: zoom.us/j/555.", {"http://zoom.us/j/555"}},
      {"www.example.org and meet.google.com/abc-defg-hij",
       {"http://www.example.org", "http://meet.google.com/abc-defg-hij"}},
      {"(see https://en.wikipedia.org/wiki/Foo_(bar)), then https://a.io/x?y=1!",
       {"https://en.wikipedia.org/wiki/Foo_(bar)", "https://a.io/x?y=1"}},
      {"<https://example.com/a> \u201Chttps://example.com/b\u201D",
       {"https://example.com/a", "https://example.com/b"}},
      {"Notes:https://teams.microsoft.com/l/meetup-join/1",
       {"https://teams.microsoft.com/l/meetup-join/1"}},
      {"https://example.com/caf\u00E9 more", {"https://example.com/caf%C3%A9"}},
      {"example.com:8080/path, ok", {"http://example.com:8080/path"}},
      {"mail bob@zoom.us or mailto:ann@example.com", {}},
      {"ftp://files.example.com/x webcal://example.com/cal", {}},
      {"e.g. version 1.2.3, i.e. file_name.txt", {}},
      {"https:// nothing, https:///path, ://example.com", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(detectWebLinks(c.text), c.expected) << c.text;
}

TEST(LinkDetector, LongTextWithoutSpacesIsReadInOnePass) {
  // Inputs that make backtracking readers slow: long runs of address characters.
  const std::string dots(200000, '.');
  const std::string parens(200000, ')');
  const std::string colons = std::string(100000, 'a') + std::string(100000, ':');
  // None of the brackets was opened inside the address, so all 200,000 are dropped from its end.
  EXPECT_EQ(detectWebLinks("https://example.com/" + parens), Links{"https://example.com/"});
  EXPECT_EQ(detectWebLinks("a" + dots + "com"), Links{});
  EXPECT_EQ(detectWebLinks(colons), Links{});
}

TEST(MeetingLink, PrefersAMeetingLinkThenTheFirstLink) {
  struct Case {
    std::vector<std::string> texts;
    std::optional<std::string> expected;
  };
  // A meeting link in a later text beats an ordinary one in an earlier text, and among several
  // meeting links the first wins. With no meeting link, the first link of any kind is used. Hosts
  // are compared with their letter case, so ZOOM.US counts as an ordinary link and loses to the
  // one before it.
  const Case cases[] = {
      {{"", "Room 4", "Write to mailto:bob@example.com or join https://meet.google.com/abc"},
       "https://meet.google.com/abc"},
      {{"", "", "Agenda at https://example.com/agenda"}, "https://example.com/agenda"},
      {{"", "Room 4", "Call me"}, std::nullopt},
      {{"https://zoom.us/j/1", "", "https://zoom.us/j/2 https://teams.live.com/meet/3"},
       "https://zoom.us/j/1"},
      {{"", "", "https://webex.com/x then https://whereby.com/y"}, "https://webex.com/x"},
      {{"https://example.com/doc", "", "https://facetime.apple.com/join#v=1"},
       "https://facetime.apple.com/join#v=1"},
      {{"", "us02web.zoom.us/j/8", ""}, "http://us02web.zoom.us/j/8"},
      {{"https://example.com/doc", "https://ZOOM.US/j/1"}, "https://example.com/doc"},
      {{"https://ZOOM.US/j/1"}, "https://ZOOM.US/j/1"},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MeetingLink::find(c.texts), c.expected) << ::testing::PrintToString(c.texts);
  }
}

}  // namespace
}  // namespace brindlet
