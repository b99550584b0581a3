// The New Macro gallery's rules: the examples listed for an audience and a search, their
// headings, and the sentence shown when none is listed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/templates/template_ids.h"
#include "core/extras/gallery.h"

namespace brindlet {
namespace {

using testing::templateIDs;

// Keeps the order and any repeats, so comparing the result also checks that the headings come in
// their fixed sequence, each once.
std::vector<std::string> headings(const std::vector<Gallery::Section>& sections) {
  std::vector<std::string> found;
  for (const auto& section : sections) found.push_back(section.group);
  return found;
}

// Registers a single trigger and nothing else, which is enough for the example that depends on it
// to be offered; an empty registry leaves that example out.
Registry withClaude() {
  Registry registry;
  registry.add(TriggerDefinition{.descriptor = {.type = "plugin:claude-code.needsYou"}});
  return registry;
}

// An unknown or empty audience must narrow nothing, so all three names are held to the same count
// and headings.
TEST(Gallery, ListsEveryOfferedExampleUnderTheFixedHeadingsForEveryoneAndUnknownAudiences) {
  const std::vector<std::string> allHeadings{"Start simple",       "Mail and calendar", "Money",   "Posting",
                                             "Files",              "Desk and hardware", "Time and attention",
                                             "Network",            "Handy shortcuts",   "Safety net"};
  for (const std::string audience : {"everyone", "nobody", ""}) {
    const auto listed = Gallery::templates(Registry(), audience, "");
    EXPECT_EQ(listed.size(), 29U) << audience;  // the four plugin examples aren't offered
    EXPECT_EQ(headings(Gallery::sections(listed)), allHeadings) << audience;
  }
  const auto sections = Gallery::sections(Gallery::templates(withClaude(), "everyone", ""));
  // With the plugin's trigger present its group takes second place, after "Start simple". The list
  // above lacks this heading because a group with no offered example gets none.
  EXPECT_EQ(sections[1].group, "AI agents");
  EXPECT_EQ(templateIDs(sections[1].templates), std::vector<std::string>{"claudeNeeds"});
}

TEST(Gallery, NarrowsByAudienceAndSearchKeepingTheCatalogueOrder) {
  struct Case {
    std::string audience, query;
    std::vector<std::string> expected;
  };
  // The lists are compared in order, so a search that found the right examples but sorted them
  // differently would fail. A query of blanks only narrows nothing and leaves the choice to the
  // audience. When both are given an example must pass both, as with the sellers' "SALE", which
  // also matches in any capitals.
  const std::vector<Case> cases{
      {"creators", "", {"postEverywhere", "goingLive", "announceRelease", "postSale", "fileScreenshots", "onACall",
                        "headphones", "keepAwake", "cleanLink", "textExpansion"}},
      {"developers", "\t  ", {"hotkey", "claudeNeeds", "announceRelease", "docked", "keepAwake", "focusTimer",
                              "offline", "script", "failureAlert"}},
      // A group's name in any capitals with spaces around it, beside titles and details that hold it.
      {"everyone", "  nETWORK\t", {"offline", "quietAtWork"}},
      {"everyone", " fILES ", {"sortDownloads", "fileScreenshots"}},
      {"sellers", "SALE", {"salesLog", "postSale"}},
      {"developers", "zzz", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(templateIDs(Gallery::templates(withClaude(), c.audience, c.query)), c.expected)
        << c.audience << "/" << c.query;
  }
}

TEST(Gallery, SaysWhyNothingIsListed) {
  struct Case {
    std::string audience, query, message;
  };
  // The query is quoted as typed, blanks included, although the search itself trims it. "Try
  // Everyone" is added only when a known, narrower audience goes with a query; "nobody" reads as
  // everyone, where the advice would lead nowhere. Without a query the sentence names the audience
  // alone.
  const std::vector<Case> cases{
      {"developers", "zzz", "No examples match \u201Czzz\u201D for developers. Try Everyone."},
      {"sellers", " x ", "No examples match \u201C x \u201D for freelancers and sellers. Try Everyone."},
      {"everyone", "zzz", "No examples match \u201Czzz\u201D."},
      {"nobody", "zzz", "No examples match \u201Czzz\u201D."},
      {"creators", "", "No examples for creators and marketers yet."},
      {"nobody", "", "No examples for everyone yet."},
  };
  for (const Case& c : cases) EXPECT_EQ(Gallery::emptyMessage(c.audience, c.query), c.message);
}

}  // namespace
}  // namespace brindlet
