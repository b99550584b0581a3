// Show Notification, Show Alert, Ask for Text, Copy to Clipboard, Get Clipboard, Get System Status
// (the power and network readings), Speak Text and Play Sound. Speech and sounds start programs that nothing waits for (unless asked to wait);
// the text to speak goes after "--" or on standard input, never where it could read as an
// option.
#include <algorithm>
#include <utility>
#include <chrono>
#include <optional>
#include <string>

#include "actions/sounds.h"
#include "actions/system_groups.h"
#include "base/app_info.h"
#include "base/brindlet_error.h"
#include "builtins/category.h"
#include "logic/known_values.h"
#include "text/text.h"

namespace brindlet::SystemItems {

namespace {

// Limits only speech that the step waits for, where the program runs as long as the text takes to
// say. Speech that is merely launched is given no timeout.
constexpr double speechTimeout = 300;
// Applies to one run of the clipboard program, not to a whole step. Reading can take two runs, one
// for the offered forms and one for the text, so its runs together may use up to 2 x 10 = 20.
constexpr double clipboardTimeout = 10;

// A std::string, so that it can be joined with + to the literals around it in messages and help
// texts.
std::string appName() { return std::string(AppInfo::name); }

asio::awaitable<Value::Dict> notification(SharedServices services, Params params, ActionContext) {
  // The click is built from all four settings at once, because which target counts depends on
  // onClick: openPath goes with "file", openLink with "link" and runMacro with "macro", as the
  // definition's onlyWhen conditions say. A new kind of click has to be added both here and there.
  NotificationClick click = NotificationClick::fromChoice(params.string("onClick"), params.string("openPath"),
                                                          params.string("openLink"), params.string("runMacro"));
  std::string title = params.string("title");
  std::string body = params.string("body");
  const bool sound = params.boolean("sound");
  // Tested at each run, not when the actions are listed, so Show Notification stays in the
  // catalogue without a desktop session and fails with this sentence only when it is used.
  if (!services->notifier) {
    throw BrindletError::message("Notifications can't be shown here: there's no desktop session to show them in.");
  }
  co_await services->notifier->post(std::move(title), std::move(body), sound, std::move(click));
  co_return Value::Dict{};
}

// The one gate to dialogs for Show Alert and Ask for Text, so both fail with the same sentence
// when there is nothing to show them with.
Dialogs& dialogsOf(const SystemServices& services) {
  if (!services.dialogs) {
    throw BrindletError::message("Dialogs can only be shown while the " + appName() + " app is running.");
  }
  // The reference is borrowed from the services. Callers hold their own SharedServices parameter
  // in the coroutine's frame, which lasts while they wait for the person's answer.
  return *services.dialogs;
}

asio::awaitable<Value::Dict> alert(SharedServices services, Params params, ActionContext context) {
  // The buttons come as one text setting and keep the order they are listed in, so "OK, Cancel"
  // makes OK the first and thereby the default, as the setting's help promises.
  std::vector<std::string> buttons = KnownValues::list(params.string("buttons"));
  // An empty list would leave a dialog with nothing to click, and this step ends by reporting a
  // button, so a single OK stands in.
  if (buttons.empty()) buttons = {"OK"};
  std::string title = params.string("title");
  std::string message = params.string("message");
  Dialogs& dialogs = dialogsOf(*services);
  std::string button =
      co_await dialogs.alert(std::move(title), std::move(message), std::move(buttons), context.cancellation);
  // The clicked button's title is the output itself, and the definition offers the titles in
  // "buttons" as its possible values. Later steps therefore compare against the title as it was
  // shown.
  co_return Value::Dict{{"button", std::move(button)}};
}

asio::awaitable<Value::Dict> askForText(SharedServices services, Params params, ActionContext context) {
  std::string title = params.string("title");
  std::string message = params.string("message");
  std::string initial = params.string("default");
  Dialogs& dialogs = dialogsOf(*services);
  const std::optional<std::string> answer =
      co_await dialogs.prompt(std::move(title), std::move(message), std::move(initial), context.cancellation);
  // The two outputs keep dismissing the dialog apart from answering with nothing: no answer gives
  // text "" with cancelled true, while an empty answer gives text "" with cancelled false. Later
  // steps should test cancelled, not whether the text is empty.
  co_return Value::Dict{{"text", answer.value_or(std::string())}, {"cancelled", !answer.has_value()}};
}

// Called before the clipboard program is started, by reading and copying alike, so a session
// without a display gets this sentence and not the program's own complaint.
void requireDisplay(const SystemServices& services) {
  if (!services.hasDisplay) {
    throw BrindletError::message("The clipboard needs an X11 desktop, and there's no display here.");
  }
}

// The program that holds the copied text stays behind, keeping the output pipes open: they are
// read only briefly once it has handed the text over.
constexpr ProcessLimits clipboardLimits{.drainTime = std::chrono::milliseconds(100)};

asio::awaitable<Value::Dict> setClipboard(SharedServices services, Params params, ActionContext context) {
  std::string text = params.string("text");
  requireDisplay(*services);
  std::vector<std::string> arguments{"-selection", "clipboard", "-in"};
  // The text travels on standard input, not among the arguments, so a text such as "-out" can't be
  // read as an option and its length isn't bound by the limits on a command line.
  const ProcessResult result = co_await context.services->processes->run(
      services->programs.clipboard, std::move(arguments), std::move(text), clipboardTimeout, std::nullopt,
      context.cancellation, clipboardLimits);
  if (result.exitCode != 0) {
    const std::string reason(text::trimmedWhitespaceAndNewlines(result.stderr));
    // The program's own words are added only when it said something: a stderr of "no display\n"
    // ends the message with ": no display", and a blank one leaves no dangling colon.
    throw BrindletError::message("Couldn't copy to the clipboard" + (reason.empty() ? "" : ": " + reason));
  }
  co_return Value::Dict{};
}

// Asks the clipboard's owner for one form of what it holds; empty when it can't give it.
asio::awaitable<std::string> clipboardAs(const SystemServices& services, const ActionContext& context,
                                         std::string target) {
  // The same program serves both kinds of question: the target "TARGETS" makes the owner list the
  // forms it offers, and a form's name makes it hand over the contents in that form.
  std::vector<std::string> arguments{"-selection", "clipboard", "-out", "-target", std::move(target)};
  const ProcessResult result = co_await context.services->processes->run(
      services.programs.clipboard, std::move(arguments), std::nullopt, clipboardTimeout, std::nullopt,
      context.cancellation);
  // A failed run is not an error here. An empty clipboard or one without the wanted form ends up
  // as empty text, so Get Clipboard succeeds with "".
  co_return result.exitCode == 0 ? result.stdout : std::string();
}

asio::awaitable<Value::Dict> getClipboard(SharedServices services, Params, ActionContext context) {
  requireDisplay(*services);
  // Only a clipboard that offers text has text to give: one holding only a picture has none.
  const std::string targets = co_await clipboardAs(*services, context, "TARGETS");
  // These are views into targets, which must stay alive and unchanged until the loop below is
  // done, including while it waits for the second run.
  const std::vector<std::string_view> offered = text::splitLines(targets);
  std::string pasted;
  // Listed by preference: the two UTF-8 forms come before STRING, which by X11 convention holds
  // only Latin-1 and would lose other characters. With "STRING" and "UTF8_STRING" both offered,
  // UTF8_STRING is asked for, whatever order the owner named them in.
  for (std::string_view form : {"UTF8_STRING", "text/plain;charset=utf-8", "STRING"}) {
    if (std::find(offered.begin(), offered.end(), form) == offered.end()) continue;
    std::string target(form);
    pasted = co_await clipboardAs(*services, context, std::move(target));
    // Only the first form offered is read, so there are never more than two runs. If none of the
    // three is offered, pasted stays empty.
    break;
  }
  co_return Value::Dict{{"text", std::move(pasted)}};
}

// Each reading is optional: where the power or network service is absent, its part keeps its
// initial value and the step still succeeds with the other one.
asio::awaitable<Value::Dict> systemInfo(SharedServices services, Params, ActionContext) {
  SystemState::Power power;
  if (services->power) {
    SystemState::Power read = co_await services->power->power();
    power = read;
  }
  std::optional<std::string> wifi;
  if (services->network) {
    std::optional<std::string> ssid = co_await services->network->currentSSID();
    wifi = std::move(ssid);
  }
  // An unknown network becomes empty text, but an unknown battery level becomes an empty Value and
  // not 0, so a computer without a battery reading doesn't look like one that has run flat.
  co_return Value::Dict{{"wifi", wifi.value_or(std::string())},
                        {"onPower", power.onAC},
                        {"batteryLevel", power.batteryLevel ? Value(*power.batteryLevel) : Value()}};
}

asio::awaitable<Value::Dict> speak(SharedServices services, Params params, ActionContext context) {
  std::string text = params.requiredString("text");
  // Waiting changes how the text is handed over as well as when the step ends. The awaited run
  // feeds it through standard input and can be cancelled; the launched program gets it as an
  // argument, and the step ends at once.
  if (params.boolean("wait")) {
    std::vector<std::string> arguments{"--stdin"};
    co_await context.services->processes->run(services->programs.speech, std::move(arguments), std::move(text),
                                              speechTimeout, std::nullopt, context.cancellation);
  } else {
    // The "--" ends the options, so a text such as "-5 degrees" is spoken and not taken for a
    // switch. It has to stay directly before the text.
    context.services->processes->launch(services->programs.speech, {"--", std::move(text)});
  }
  co_return Value::Dict{};
}

// Nothing is awaited, so the step ends without waiting for the sound to finish. It is still a
// coroutine, like its siblings, so that bound can take it in the same way. The file setting is
// always passed along, though the editor asks for it only when the sound is Sounds::ownFile.
asio::awaitable<Value::Dict> playSound(SharedServices services, Params params, ActionContext context) {
  Sounds::play(params.string("sound"), params.string("file"), *services, *context.services->processes);
  co_return Value::Dict{};
}

// Only a click that opens a link reaches out; the other clicks stay on this computer.
std::optional<RiskRow> notificationRow(const Step& step) {
  // Has to match the "link" used in the openLink setting's onlyWhen below. If the two drifted
  // apart, a notification that opens a link would be listed without this row.
  if (entryText(step.params, "onClick") != "link") return std::nullopt;
  // Shows the link as the step's settings hold it, so the person can see where the click leads
  // before the macro runs.
  return RiskRow{"Opens a link when its notification is clicked", entryText(step.params, "openLink"),
                 RiskLevel::reaches};
}

}  // namespace

// Pairs each descriptor with the coroutine that carries it out, bound to the services. The pairing
// rests on plain strings: the keys under params are those the coroutine reads, and the keys under
// outputs are those in the Dict it returns, so renaming one means changing both. Designated
// initialisers must also follow the order in which the fields are declared.
std::vector<ActionDefinition> interactionActions(SharedServices services) {
  const std::string interaction(Category::interaction);
  const std::string system(Category::system);
  return {
      {.descriptor =
           {.type = "notification", .name = "Show Notification", .summary = "Post a notification",
            .icon = "bell.badge", .category = interaction, .namePrefix = "notify",
            .params = {{.key = "title", .label = "Title", .kind = ParamKind::text(), .defaultValue = appName()},
                       {.key = "body", .label = "Message", .kind = ParamKind::multiline()},
                       {.key = "sound", .label = "Play sound", .kind = ParamKind::boolean(), .defaultValue = false},
                       {.key = "onClick", .label = "When clicked",
                        .kind = ParamKind::choice(NotificationClick::choices()), .defaultValue = "nothing",
                        .help = "Works when " + appName() +
                                "'s notifications are allowed in your desktop's settings \u203A Notifications"},
                       {.key = "openPath", .label = "Open", .kind = ParamKind::file(),
                        .placeholder = "~/Pictures/Screenshots", .required = true,
                        .onlyWhen = ParamSpec::OnlyWhen{.key = "onClick", .values = {"file"}}},
                       {.key = "openLink", .label = "Open", .kind = ParamKind::text(),
                        .placeholder = "https://dashboard.stripe.com/payments", .required = true,
                        .onlyWhen = ParamSpec::OnlyWhen{.key = "onClick", .values = {"link"}}},
                       {.key = "runMacro", .label = "Run", .kind = ParamKind::macro(), .required = true,
                        .onlyWhen = ParamSpec::OnlyWhen{.key = "onClick", .values = {"macro"}}}},
            .risk = {.review = RiskStatement::rule(notificationRow),
                     .permissions = {PermissionKind::notifications},
                     .sendsData = false,
                     .placeSettings = std::vector<std::string>()}},
       .run = bound(services, notification)},
      {.descriptor = {.type = "alert", .name = "Show Alert", .summary = "Show a dialog and wait for a button",
                      .icon = "exclamationmark.bubble", .category = interaction, .namePrefix = "alert",
                      .params = {{.key = "title", .label = "Title", .kind = ParamKind::text(), .defaultValue = appName()},
                                 {.key = "message", .label = "Message", .kind = ParamKind::multiline()},
                                 {.key = "buttons", .label = "Buttons", .kind = ParamKind::text(),
                                  .defaultValue = "OK, Cancel", .help = "Comma-separated; the first is the default"}},
                      .outputs = {{.key = "button", .label = "Button clicked", .values = OutputValues::listIn("buttons")}},
                      .risk = ActionRisk::none()},
       .run = bound(services, alert)},
      {.descriptor = {.type = "askForText", .name = "Ask for Text", .summary = "Prompt for some text",
                      .icon = "text.cursor", .category = interaction, .namePrefix = "ask",
                      .params = {{.key = "title", .label = "Question", .kind = ParamKind::text()},
                                 {.key = "message", .label = "Details", .kind = ParamKind::text()},
                                 {.key = "default", .label = "Default answer", .kind = ParamKind::text()}},
                      .outputs = {{.key = "text", .label = "Answer"}, {.key = "cancelled", .label = "Was cancelled"}},
                      .risk = ActionRisk::none()},
       .run = bound(services, askForText)},
      {.descriptor = {.type = "setClipboard", .name = "Copy to Clipboard", .summary = "Put text on the clipboard",
                      .icon = "doc.on.clipboard", .category = system, .namePrefix = "copy",
                      .params = {{.key = "text", .label = "Text", .kind = ParamKind::multiline()}},
                      .risk = {.review = RiskStatement::row("Replaces what's on the clipboard", "", RiskLevel::changes)}},
       .run = bound(services, setClipboard)},
      {.descriptor = {.type = "getClipboard", .name = "Get Clipboard", .summary = "Read the text on the clipboard",
                      .icon = "clipboard", .category = system, .namePrefix = "clipboard",
                      .outputs = {{.key = "text", .label = "Clipboard text"}}, .readOnly = true,
                      .risk = {.review = RiskStatement::row("Reads what's on the clipboard", "", RiskLevel::reaches),
                               .readsPersonalData = true}},
       .run = bound(services, getClipboard)},
      {.descriptor = {.type = "systemInfo", .name = "Get System Status", .summary = "Read Wi-Fi, power and battery state",
                      .icon = "gauge.with.dots.needle.33percent", .category = system, .namePrefix = "status",
                      .outputs = {{.key = "wifi", .label = "Wi-Fi network"},
                                  {.key = "onPower", .label = "Plugged in"},
                                  {.key = "batteryLevel", .label = "Battery %"}},
                      .readOnly = true,
                      .risk = ActionRisk::none()},
       .run = bound(services, systemInfo)},
      {.descriptor = {.type = "speak", .name = "Speak Text", .summary = "Say something out loud",
                      .icon = "speaker.wave.2.bubble", .category = interaction, .namePrefix = "speak",
                      .params = {{.key = "text", .label = "Say", .kind = ParamKind::multiline(), .required = true},
                                 {.key = "wait", .label = "Wait until it has finished speaking",
                                  .kind = ParamKind::boolean(), .defaultValue = false}},
                      .risk = ActionRisk::none()},
       .run = bound(services, speak)},
      {.descriptor =
           {.type = "playSound", .name = "Play Sound",
            .summary = "Play an alert sound, or a sound file of your own", .icon = "bell.and.waves.left.and.right",
            .category = interaction, .namePrefix = "sound",
            .params = {{.key = "sound", .label = "Sound", .kind = ParamKind::choice(Sounds::choices()),
                        .defaultValue = "Glass",
                        .help = "The computer's alert sounds, the ones that come with " + appName() +
                                ", or a file of your own"},
                       {.key = "file", .label = "File", .kind = ParamKind::file(), .placeholder = "~/Sounds/sale.mp3",
                        .help = "An audio file: MP3, M4A, WAV or AIFF", .required = true,
                        .onlyWhen = ParamSpec::OnlyWhen{.key = "sound", .values = {std::string(Sounds::ownFile)}}}},
            .risk = ActionRisk::none()},
       .run = bound(services, playSound)},
  };
}

}  // namespace brindlet::SystemItems
