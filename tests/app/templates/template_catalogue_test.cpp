// The gallery's catalogue: its entries, which ones a catalogue of types lets it offer, and which
// ones each audience sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/templates/template_ids.h"
#include "templates/macro_template.h"

namespace brindlet {
namespace {

using testing::templateIDs;

Registry withTriggers(const std::vector<std::string>& types) {
  Registry registry;
  for (const std::string& type : types) registry.add(TriggerDefinition{.descriptor = {.type = type}});
  return registry;
}

const std::vector<std::string> pluginTypes{"plugin:claude-code.needsYou", "plugin:claude-code.finished",
                                           "plugin:codex.finished", "plugin:surfowl.speedTestFinished"};

TEST(TemplateCatalogue, ListsEachEntryAsTheGalleryShowsIt) {
  struct Row {
    std::string id, group, title, detail, icon, tint, required, audiences;
  };
  const std::vector<Row> rows{
      {"hotkey", "Start simple", "Keyboard shortcut", "Press some keys to open an app", "keyboard", "orange", "", "developers"},
      {"time", "Start simple", "A reminder at a set time", "On the days you choose", "clock.fill", "orange", "", ""},
      {"claudeNeeds", "AI agents", "Claude needs me", "Say so, and bring its window forward", "hand.raised.fill", "cyan",
       "plugin:claude-code.needsYou", "developers"},
      {"claudeDone", "AI agents", "Tell me when Claude finishes", "Spoken out loud, so you can look away",
       "checkmark.circle.fill", "cyan", "plugin:claude-code.finished", "developers"},
      {"codexDone", "AI agents", "Tell me when Codex finishes", "Spoken out loud", "checkmark.circle.fill", "cyan",
       "plugin:codex.finished", "developers"},
      {"invitation", "Mail and calendar", "Show me new invitations",
       "When a meeting invitation arrives, open Calendar on that day", "calendar.badge.plus", "red", "", "sellers"},
      {"joinMeeting", "Mail and calendar", "Open the meeting link",
       "A minute before an event starts, if it has a link to join", "video.fill", "red", "", "sellers"},
      {"importantMail", "Mail and calendar", "Mail from someone important", "Hear about it the moment it arrives (never here: there's no mail app to ask)",
       "envelope.badge.fill", "red", "", "sellers"},
      {"paid", "Money", "Tell me when I'm paid", "A sound and the amount, for Stripe, Paddle, Polar, Creem or Dodo",
       "banknote.fill", "mint", "", "sellers"},
      {"salesLog", "Money", "Keep a log of every sale",
       "Each payment, refund and dispute added to a spreadsheet-friendly file", "tablecells.fill", "mint", "", "sellers"},
      {"postEverywhere", "Posting", "Write once, post everywhere",
       "Type a line, and X, Bluesky and Threads each open with it ready", "megaphone.fill", "indigo", "", "creators"},
      {"goingLive", "Posting", "Tell people I'm going live", "Five minutes before a calendar event, a post with its link",
       "dot.radiowaves.left.and.right", "indigo", "", "creators"},
      {"announceRelease", "Posting", "Announce a release", "When a new build lands in a folder, a post naming it",
       "shippingbox.fill", "indigo", "", "developers creators"},
      {"postSale", "Posting", "Draft a post when I make a sale", "Opens X with the words ready, for you to send",
       "square.and.pencil", "indigo", "", "sellers creators"},
      {"sortDownloads", "Files", "Sort Downloads",
       "Pictures, documents, installers and archives each into their own folder as they arrive",
       "tray.and.arrow.down.fill", "green", "", ""},
      {"fileScreenshots", "Files", "File screenshots away", "Move new screenshots off the Desktop into Pictures",
       "camera.viewfinder", "green", "", "creators"},
      {"docked", "Desk and hardware", "Docked and undocked", "Open desk apps with a display, quit them without",
       "display.2", "teal", "", "developers"},
      {"unplugged", "Desk and hardware", "Save power when unplugged", "Quit a power-hungry app on battery",
       "bolt.slash.fill", "teal", "", ""},
      {"onACall", "Desk and hardware", "Quiet when I'm on a call", "Pause music when the camera turns on", "video.fill",
       "teal", "", "sellers creators"},
      {"headphones", "Desk and hardware", "Headphones on, music on", "Start playing when your headphones connect",
       "headphones", "teal", "", "creators"},
      {"keepAwake", "Desk and hardware", "Keep awake for an hour", "From the tray's menu, for long downloads or talks",
       "cup.and.saucer.fill", "teal", "", "developers creators"},
      {"morning", "Time and attention", "Morning setup", "Open your apps and a page on weekday mornings", "sunrise.fill",
       "orange", "", ""},
      {"stretch", "Time and attention", "Stretch reminder", "Hourly in work hours, only if you're at the computer",
       "figure.cooldown", "orange", "", ""},
      {"focusTimer", "Time and attention", "Focus timer", "25 minutes counting down in the tray, then a nudge to stop",
       "timer", "purple", "", "developers sellers"},
      {"distractionFree", "Time and attention", "Distraction-free", "Quit the apps that pull you away, in one click",
       "eye.slash.fill", "purple", "", ""},
      {"offline", "Network", "Offline alert", "Know the moment the connection drops or returns", "wifi.exclamationmark",
       "green", "", "developers"},
      {"quietAtWork", "Network", "Quiet at work", "Mute the computer when it joins a network you name", "speaker.slash.fill",
       "green", "", ""},
      {"surfowlLog", "Network", "Log Surfowl speed tests", "Add each result to a spreadsheet-friendly file",
       "speedometer", "cyan", "plugin:surfowl.speedTestFinished", "developers"},
      {"quickNote", "Handy shortcuts", "Quick note", "Type a line, and it's added to a notes file with the date",
       "note.text", "pink", "", "sellers"},
      {"cleanLink", "Handy shortcuts", "Clean a copied link", "Strip the tracking junk from the link on the clipboard",
       "link.badge.plus", "pink", "", "creators"},
      {"textExpansion", "Handy shortcuts", "Type a short code, get the full text",
       "Type ;addr anywhere and it becomes your address", "character.cursor.ibeam", "brown", "", "sellers creators"},
      {"script", "Handy shortcuts", "Run a script, show the result", "For people comfortable with Terminal",
       "terminal.fill", "indigo", "", "developers"},
      {"failureAlert", "Safety net", "Tell me when a macro fails", "So a broken macro never fails silently",
       "exclamationmark.bubble.fill", "red", "", "developers"},
  };
  const std::vector<MacroTemplate>& all = MacroTemplate::all();
  ASSERT_EQ(all.size(), rows.size());
  std::size_t withAudiences = 0;
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const Row& row = rows[index];
    const MacroTemplate& item = all[index];
    EXPECT_EQ(item.id, row.id);
    EXPECT_EQ(item.group, row.group) << row.id;
    EXPECT_EQ(item.title, row.title) << row.id;
    EXPECT_EQ(item.detail, row.detail) << row.id;
    EXPECT_EQ(item.icon, row.icon) << row.id;
    EXPECT_EQ(item.tint, row.tint) << row.id;
    EXPECT_EQ(item.requiredType.value_or(""), row.required) << row.id;
    EXPECT_FALSE(item.requiredType && item.requiredType->empty()) << row.id;
    std::string audiences;
    const auto entry = MacroTemplate::audiences().find(item.id);
    if (entry != MacroTemplate::audiences().end()) {
      ++withAudiences;
      for (const MacroTemplate::Audience audience : entry->second) {
        audiences += (audiences.empty() ? "" : " ") + std::string(MacroTemplate::rawValue(audience));
      }
    }
    EXPECT_EQ(audiences, row.audiences) << row.id;
  }
  EXPECT_EQ(withAudiences, 26u);
  EXPECT_EQ(MacroTemplate::audiences().size(), 26u) << "no entry for an id the catalogue lacks";
  EXPECT_EQ(MacroTemplate::groups(),
            (std::vector<std::string>{"Start simple", "AI agents", "Mail and calendar", "Money", "Posting", "Files",
                                      "Desk and hardware", "Time and attention", "Network", "Handy shortcuts",
                                      "Safety net"}));
}

TEST(TemplateCatalogue, NamedTemplatesAreTheirRowsAndBlankStandsApart) {
  EXPECT_EQ(MacroTemplate::paid().id, "paid");
  EXPECT_EQ(MacroTemplate::paid().title, "Tell me when I'm paid");
  EXPECT_EQ(MacroTemplate::failureAlert().id, "failureAlert");
  EXPECT_EQ(MacroTemplate::failureAlert().build().name, "Tell Me When a Macro Fails");
  const MacroTemplate& blank = MacroTemplate::blank();
  EXPECT_EQ((std::vector<std::string>{blank.id, blank.group, blank.title, blank.detail, blank.icon, blank.tint}),
            (std::vector<std::string>{"blank", "", "Blank", "Start from nothing", "plus", "gray"}));
  EXPECT_FALSE(blank.requiredType);
  const std::vector<std::string> listed = templateIDs(MacroTemplate::all());
  EXPECT_EQ(std::find(listed.begin(), listed.end(), "blank"), listed.end());
}

TEST(TemplateCatalogue, OffersATemplateOnlyWhenItsRequiredTypeIsATriggerOrAnAction) {
  std::vector<std::string> plain = templateIDs(MacroTemplate::all());
  std::erase_if(plain, [](const std::string& id) {
    return id == "claudeNeeds" || id == "claudeDone" || id == "codexDone" || id == "surfowlLog";
  });
  ASSERT_EQ(plain.size(), 29u);
  EXPECT_EQ(templateIDs(MacroTemplate::available(Registry())), plain);

  const auto offered = templateIDs(MacroTemplate::available(withTriggers({pluginTypes[0], pluginTypes[1]})));
  EXPECT_NE(std::find(offered.begin(), offered.end(), "claudeNeeds"), offered.end());
  EXPECT_NE(std::find(offered.begin(), offered.end(), "claudeDone"), offered.end());
  EXPECT_EQ(std::find(offered.begin(), offered.end(), "codexDone"), offered.end());
  EXPECT_EQ(offered.size(), 31u);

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
  for (const std::string id : {"time", "sortDownloads", "unplugged", "morning", "stretch", "distractionFree", "quietAtWork"}) {
    for (const std::string audience : {"developers", "sellers", "creators"}) {
      const auto shown = templateIDs(MacroTemplate::suiting(everything, audience));
      EXPECT_EQ(std::find(shown.begin(), shown.end(), id), shown.end()) << id << " under " << audience;
    }
  }
}

TEST(TemplateCatalogue, AudienceTextsRoundTripExactly) {
  for (const MacroTemplate::Audience audience : MacroTemplate::allAudiences()) {
    EXPECT_EQ(MacroTemplate::audienceFromRaw(MacroTemplate::rawValue(audience)), audience);
  }
  EXPECT_EQ(MacroTemplate::rawValue(MacroTemplate::allAudiences().front()), "everyone");
  EXPECT_EQ(MacroTemplate::allAudiences().size(), 4u);
  for (const char* text : {"", "Everyone", "creator", " sellers"}) EXPECT_FALSE(MacroTemplate::audienceFromRaw(text)) << text;
}

}  // namespace
}  // namespace brindlet
