/*
 * Builds the example macros for AI agents, mail and calendar, money and posting. Local helpers
 * fill in the parameters shared by several macros, and each public function combines them into a
 * new Macro. Texts are stored with their {{…}} placeholders unresolved, so a macro only makes
 * sense with a trigger or an earlier step that supplies the fields it names.
 */
#include <string>
#include <utility>

#include "templates/macro_building.h"
#include "templates/template_macros.h"

namespace brindlet::TemplateMacros {

using namespace MacroBuilding;

namespace {

// Speech is started with wait off, so the step doesn't ask the run to pause until the talking
// ends.
Step speak(std::string text) {
  return step("speak", "speak1", {{"text", Value(std::move(text))}, {"wait", Value(false)}});
}

Step sound(std::string name) { return step("playSound", "sound1", {{"sound", Value(std::move(name))}}); }

// The name is a parameter because postEverywhere() uses three of these steps in one macro. The
// link is optional; goingLive() is the one macro here that passes it.
Step post(std::string name, std::string channel, std::string text, std::string link = "") {
  return step("composePost", std::move(name),
              {{"channel", Value(std::move(channel))},
               {"text", Value(std::move(text))},
               {"link", Value(std::move(link))},
               {"server", Value("")}});
}

// "payment" limits the trigger to payments, as paid() and postSale() need, while salesLog() passes
// "any" to record refunds and disputes as well.
TriggerConfig payment(std::string event) {
  return trigger("payment", {{"event", Value(std::move(event))}, {"account", Value("")}, {"minimum", Value("")}});
}

// The minutes are the lead time before the event starts, and the title narrows which events count.
TriggerConfig calendarEvent(int minutes, std::string title) {
  return trigger("calendarEvent",
                 {{"minutes", Value(minutes)}, {"title", Value(std::move(title))}, {"calendar", Value("")}});
}

}  // namespace

// The trigger type must stay equal to the entry's requiredType in the catalogue, since that is
// what decides whether the example is offered. The focus step comes last and uses the app
// identifier supplied by the trigger, so the sound and the notification come before the window
// changes.
Macro claudeNeeds() {
  Macro made = macro("Claude Needs Me", "hand.raised.fill", true, false);
  made.triggers = {trigger("plugin:claude-code.needsYou")};
  made.actions = {sound("Ping"),
                  notification("notify1", "Claude needs you in {{trigger.project}}", "{{trigger.message}}", false),
                  step("plugin:claude-code.focus", "claude_code1", {{"app", Value("{{trigger.appBundleID}}")}})};
  return made;
}

Macro claudeDone() {
  Macro made = macro("Claude Finished", "checkmark.circle.fill", true, false);
  made.triggers = {trigger("plugin:claude-code.finished")};
  made.actions = {speak("Claude has finished in {{trigger.project}}")};
  return made;
}

// Differs from claudeDone() in the plugin it listens to and the spoken name; its trigger type is
// likewise repeated in the catalogue entry.
Macro codexDone() {
  Macro made = macro("Codex Finished", "checkmark.circle.fill", true, false);
  made.triggers = {trigger("plugin:codex.finished")};
  made.actions = {speak("Codex has finished in {{trigger.project}}")};
  return made;
}

// Two trigger fields serve different ends: start is text for the notification, and date tells the
// calendar which day to show.
Macro invitation() {
  Macro made = macro("Show New Invitations", "calendar.badge.plus", false, false);
  made.triggers = {trigger("calendarInvite", {{"title", Value("")}})};
  made.actions = {notification("notify1", "Invitation: {{trigger.title}}", "{{trigger.start}} from {{trigger.organizer}}", true),
                  step("showCalendar", "calendar1", {{"date", Value("{{trigger.date}}")}})};
  return made;
}

// Both steps sit inside the branch, so an event without a link causes neither a notification nor
// an attempt to open one.
Macro joinMeeting() {
  Macro made = macro("Open Meeting Link", "video.fill", false, false);
  made.triggers = {calendarEvent(1, "")};
  made.actions = {branch("if1", "Only if it has a link to join",
                         {{"left", Value("{{trigger.link}}")}, {"operator", Value("isNotEmpty")}},
                         {notification("notify1", "{{trigger.title}} is starting", "Opening the link to join.", false),
                          step("openURL", "url1", {{"url", Value("{{trigger.link}}")}})})};
  return made;
}

Macro importantMail() {
  Macro made = macro("Important Mail", "envelope.badge.fill", false, false);
  made.triggers = {trigger("mail", {{"from", Value("")}, {"subject", Value("")}, {"body", Value("")}})};
  made.actions = {sound("Hero"), notification("notify1", "Mail from {{trigger.sender}}", "{{trigger.subject}}", false)};
  return made;
}

// Shows amountText, the form meant for reading, where salesLog() writes amount and currency as
// separate columns.
Macro paid() {
  Macro made = macro("I've Been Paid", "banknote.fill", true, false);
  made.triggers = {payment("payment")};
  made.actions = {sound("Cha-Ching"),
                  notification("notify1", "{{trigger.amountText}} from {{trigger.customer}}",
                               "{{trigger.product}} ({{trigger.provider}})", false)};
  return made;
}

// Appends one line of seven columns per event. The two adjacent literals join into a single
// string, and the closing \n keeps the next event on its own line. Rows already in the file keep
// their layout, so reordering the placeholders would mix two column orders.
Macro salesLog() {
  Macro made = macro("Log Sales", "tablecells.fill", false, false);
  made.triggers = {payment("any")};
  made.actions = {step("writeFile", "write1",
                       {{"path", Value("~/Documents/Sales.csv")},
                        {"contents", Value("{{trigger.firedAt}},{{trigger.what}},{{trigger.amount}},{{trigger.currency}},"
                                           "{{trigger.email}},{{trigger.product}},{{trigger.provider}}\n")},
                        {"append", Value(true)}})};
  return made;
}

// The question must come first because the branch and all three posts read {{ask1.text}}. Nothing
// typed means no post is opened on any channel.
Macro postEverywhere() {
  Macro made = macro("Post Everywhere", "megaphone.fill", true, true);
  made.actions = {
      step("askForText", "ask1",
           {{"title", Value("What do you want to say?")}, {"message", Value("")}, {"default", Value("")}}),
      branch("if1", "Only if something was typed", {{"left", Value("{{ask1.text}}")}, {"operator", Value("isNotEmpty")}},
             {post("post1", "x", "{{ask1.text}}"), post("post2", "bluesky", "{{ask1.text}}"),
              post("post3", "threads", "{{ask1.text}}")})};
  return made;
}

// The post says "5 minutes" in fixed words, so it must change along with the 5 given to
// calendarEvent().
Macro goingLive() {
  Macro made = macro("Going Live", "dot.radiowaves.left.and.right", false, false);
  made.triggers = {calendarEvent(5, "Live")};
  made.actions = {post("post1", "x", "{{trigger.title}} starts in 5 minutes.", "{{trigger.link}}")};
  return made;
}

// The right-hand side lists two patterns separated by a comma, and either may match: "app.deb"
// gives "New release: app.deb", while "notes.txt" gives no post.
Macro announceRelease() {
  Macro made = macro("Announce a Release", "shippingbox.fill", false, false);
  made.triggers = {trigger("file", {{"path", Value("")}, {"event", Value("added")}, {"subfolders", Value(false)}})};
  made.actions = {branch("if1", "Only if it's a .deb or .zip",
                         {{"left", Value("{{trigger.name}}")},
                          {"operator", Value("matchesPattern")},
                          {"right", Value("*.deb, *.zip")}},
                         {post("post1", "x", "New release: {{trigger.name}}")})};
  return made;
}

// The wording is fixed and takes nothing from the payment, so neither the amount nor the customer
// ends up in a public draft.
Macro postSale() {
  Macro made = macro("Post About a Sale", "square.and.pencil", false, false);
  made.triggers = {payment("payment")};
  made.actions = {post("post1", "x", "Another sale today. Thank you!")};
  return made;
}

}  // namespace brindlet::TemplateMacros
