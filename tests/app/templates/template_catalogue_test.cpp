// The gallery's catalogue: its entries, which ones a catalogue of types lets it offer, and which
// ones each audience sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/templates/template_ids.h"
#include "templates/macro_template.h"

namespace brindlet {
namespace {

using testing::templateIDs;

// Each definition carries a type and nothing else, enough for availability to be decided on the
// type's text. An empty list gives the same as a plain Registry().
Registry withTriggers(const std::vector<std::string>& types) {
  Registry registry;
  for (const std::string& type : types) registry.add(TriggerDefinition{.descriptor = {.type = type}});
  return registry;
}

// The order matters: the availability test takes positions 0 and 1 as the two claude-code types,
// so a new type belongs at the end.
const std::vector<std::string> pluginTypes{"plugin:claude-code.needsYou", "plugin:claude-code.finished",
                                           "plugin:codex.finished", "plugin:surfowl.speedTestFinished"};

// What the gallery needs of its entries: each named once and shown with all its texts, a
// group's entries side by side (its heading once), audiences only for entries it has.
TEST(TemplateCatalogue, EveryEntryIsCompleteNamedOnceAndBesideItsGroup) {
  const std::vector<MacroTemplate>& all = MacroTemplate::all();
  ASSERT_FALSE(all.empty());
  std::set<std::string> ids;
  std::vector<std::string> groupsInTurn;
  for (const MacroTemplate& item : all) {
    // insert's second is false when the id was in the set already, so a repeated id fails at its
    // second entry and is named in the message.
    EXPECT_TRUE(ids.insert(item.id).second) << item.id << " twice";
    for (const std::string* text : {&item.id, &item.group, &item.title, &item.detail, &item.icon, &item.tint}) {
      EXPECT_FALSE(text->empty()) << item.id;
    }
    // An entry with no required type passes; one whose required type is present but empty fails.
    EXPECT_FALSE(item.requiredType && item.requiredType->empty()) << item.id;
    // A group is noted only where it differs from the entry before. Entries grouped A, A, B give
    // A, B, while A, B, A gives A, B, A, so a group split in two shows up as a repeated heading.
    if (groupsInTurn.empty() || groupsInTurn.back() != item.group) groupsInTurn.push_back(item.group);
  }
  EXPECT_EQ(groupsInTurn, MacroTemplate::groups()) << "a group's entries stand together";
  // An entry meant for no particular audience is left out of this map, not listed with an empty
  // set.
  for (const auto& [id, audiences] : MacroTemplate::audiences()) {
    EXPECT_TRUE(ids.contains(id)) << id << " is no entry of the catalogue";
    EXPECT_FALSE(audiences.empty()) << id;
  }
}

TEST(TemplateCatalogue, NamedTemplatesAreTheirRowsAndBlankStandsApart) {
  EXPECT_EQ(MacroTemplate::paid().id, "paid");
  EXPECT_EQ(MacroTemplate::paid().title, "Tell me when I'm paid");
  EXPECT_EQ(MacroTemplate::failureAlert().id, "failureAlert");
  EXPECT_EQ(MacroTemplate::failureAlert().build().name, "Tell Me When a Macro Fails");
  const MacroTemplate& blank = MacroTemplate::blank();
  // The empty group is right here, though the check of the whole catalogue forbids it: blank is
  // not among all(), as the last lines of this test confirm.
  EXPECT_EQ((std::vector<std::string>{blank.id, blank.group, blank.title, blank.detail, blank.icon, blank.tint}),
            (std::vector<std::string>{"blank", "", "Blank", "Start from nothing", "plus", "gray"}));
  EXPECT_FALSE(blank.requiredType);
  const std::vector<std::string> listed = templateIDs(MacroTemplate::all());
  EXPECT_EQ(std::find(listed.begin(), listed.end(), "blank"), listed.end());
}

TEST(TemplateCatalogue, OffersATemplateOnlyWhenItsRequiredTypeIsATriggerOrAnAction) {
  std::vector<std::string> plain = templateIDs(MacroTemplate::all());
  // Erasing keeps the order of the rest, so the comparison below checks the order of what is
  // offered as well as its content.
  std::erase_if(plain, [](const std::string& id) {
    return id == "claudeNeeds" || id == "claudeDone" || id == "codexDone" || id == "surfowlLog";
  });
  // With the four plugin entries the catalogue has 33. A new entry that needs no type raises this
  // count and the 31 below by one each.
  ASSERT_EQ(plain.size(), 29u);
  EXPECT_EQ(templateIDs(MacroTemplate::available(Registry())), plain);

  const auto offered = templateIDs(MacroTemplate::available(withTriggers({pluginTypes[0], pluginTypes[1]})));
  EXPECT_NE(std::find(offered.begin(), offered.end(), "claudeNeeds"), offered.end());
  EXPECT_NE(std::find(offered.begin(), offered.end(), "claudeDone"), offered.end());
  EXPECT_EQ(std::find(offered.begin(), offered.end(), "codexDone"), offered.end());
  // The 29 that need no plugin, plus the two claude-code entries.
  EXPECT_EQ(offered.size(), 31u);

  // The same text as the third plugin type, registered this time as an action with no trigger
  // beside it.
  Registry asAction;
  asAction.add(ActionDefinition{.descriptor = {.type = "plugin:codex.finished"}});
  const auto byAction = templateIDs(MacroTemplate::available(asAction));
  EXPECT_NE(std::find(byAction.begin(), byAction.end(), "codexDone"), byAction.end());

  EXPECT_EQ(templateIDs(MacroTemplate::available(withTriggers(pluginTypes))), templateIDs(MacroTemplate::all()));
}

TEST(TemplateCatalogue, AnAudienceSelectsItsTemplatesAndAnyOtherTextSelectsAll) {
  const auto everything = MacroTemplate::available(withTriggers(pluginTypes));
  const auto withoutPlugins = MacroTemplate::available(Registry());
  struct Case {
    std::vector<MacroTemplate> offered;
    std::string audience;
    std::vector<std::string> shown;
  };
  // Expected lists are in the order shown. For developers, the 12 entries drop to 8 without the
  // plugin types; the creators' 10 need none of them and stay the same. "Developers" and the empty
  // text match no audience, so they leave the offered list whole.
  const std::vector<Case> cases{
      {everything, "developers",
       {"hotkey", "claudeNeeds", "claudeDone", "codexDone", "announceRelease", "docked", "keepAwake", "focusTimer",
        "offline", "surfowlLog", "script", "failureAlert"}},
      {withoutPlugins, "developers",
       {"hotkey", "announceRelease", "docked", "keepAwake", "focusTimer", "offline", "script", "failureAlert"}},
      {everything, "sellers",
       {"invitation", "joinMeeting", "importantMail", "paid", "salesLog", "postSale", "onACall", "focusTimer",
        "quickNote", "textExpansion"}},
      {withoutPlugins, "creators",
       {"postEverywhere", "goingLive", "announceRelease", "postSale", "fileScreenshots", "onACall", "headphones",
        "keepAwake", "cleanLink", "textExpansion"}},
      {everything, "creators",
       {"postEverywhere", "goingLive", "announceRelease", "postSale", "fileScreenshots", "onACall", "headphones",
        "keepAwake", "cleanLink", "textExpansion"}},
      {everything, "everyone", templateIDs(everything)},
      {withoutPlugins, "everyone", templateIDs(withoutPlugins)},
      {everything, "Developers", templateIDs(everything)},
      {everything, "", templateIDs(everything)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(templateIDs(MacroTemplate::suiting(c.offered, c.audience)), c.shown) << c.audience;
  }
  // These entries belong to none of the three audiences. Looking in everything, where each
  // required type is registered, means an absence comes from the audience and not from
  // availability.
  for (const std::string id : {"time", "sortDownloads", "unplugged", "morning", "stretch", "distractionFree", "quietAtWork"}) {
    for (const std::string audience : {"developers", "sellers", "creators"}) {
      const auto shown = templateIDs(MacroTemplate::suiting(everything, audience));
      EXPECT_EQ(std::find(shown.begin(), shown.end(), id), shown.end()) << id << " under " << audience;
    }
  }
}

TEST(TemplateCatalogue, AudienceTextsRoundTripExactly) {
  for (const MacroTemplate::Audience audience : MacroTemplate::allAudiences()) {
    // The result is an optional, so a text that isn't recognised compares unequal and fails here
    // too.
    EXPECT_EQ(MacroTemplate::audienceFromRaw(MacroTemplate::rawValue(audience)), audience);
  }
  EXPECT_EQ(MacroTemplate::rawValue(MacroTemplate::allAudiences().front()), "everyone");
  EXPECT_EQ(MacroTemplate::allAudiences().size(), 4u);
  // Matching is exact: a capital, a missing last letter or a leading space gives no audience,
  // where suiting answers such a text with the full list.
  for (const char* text : {"", "Everyone", "creator", " sellers"}) EXPECT_FALSE(MacroTemplate::audienceFromRaw(text)) << text;
}

}  // namespace
}  // namespace brindlet
