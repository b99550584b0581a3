// Open App, Quit App, Get Frontmost App, Open URL, Compose a Post, Open File or Folder and
// Convert Image. Apps are desktop entries; links and files are handed to the desktop (`gio
// open`, which returns once the handler is started rather than waiting on it), only ever as a
// URL with a scheme or an absolute path, never something that could read as an option.
#include <signal.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "actions/expanding_home.h"
#include "actions/system_groups.h"
#include "apps/desktop_entries.h"
#include "base/brindlet_error.h"
#include "builtins/category.h"
#include "builtins/helpers/post_channels.h"
#include "text/text.h"
#include "text/url.h"

namespace brindlet::SystemItems {

namespace {

// What the person is using while no app's window is in front.
constexpr std::string_view noAppInFront = "the desktop";

namespace fs = std::filesystem;
// Limits a run of the launcher's "open" command. launchEntry doesn't use it and passes its own
// longer limit of 30.
constexpr double openerTimeout = 15;

// Hands one URL or absolute path to its handler; whether one took it.
asio::awaitable<bool> openWithOpener(const SystemServices& services, const ActionContext& context,
                                     std::string target) {
  // Services and context are references, so this coroutine has to be awaited straight away, as its
  // callers do: their frames keep both alive until it ends. The target is taken by value and moved
  // into the arguments as one element, so a path with spaces stays a single argument.
  std::vector<std::string> arguments{"open", std::move(target)};
  const ProcessResult result = co_await context.services->processes->run(
      services.programs.launcher, std::move(arguments), std::nullopt, openerTimeout, std::nullopt,
      context.cancellation);
  // Any exit code but 0 counts as not opened. What the launcher printed isn't looked at, so each
  // caller words its own failure.
  co_return result.exitCode == 0;
}

// Starts an app from its desktop file. Unlike openWithOpener it throws on failure, so openApp has
// no result to check. The references must outlive it, which holds because openApp awaits it
// directly.
asio::awaitable<void> launchEntry(const SystemServices& services, const ActionContext& context,
                                  const DesktopEntries::Found& entry) {
  std::vector<std::string> arguments{"launch", entry.file.string()};
  const ProcessResult result = co_await context.services->processes->run(
      services.programs.launcher, std::move(arguments), std::nullopt, 30, std::nullopt, context.cancellation);
  if (result.exitCode != 0) {
    // The launcher's own explanation is preferred. If it printed nothing, or only whitespace, the
    // trimmed text is empty and the message falls back on the app's name.
    const std::string reason(text::trimmedWhitespaceAndNewlines(result.stderr));
    throw BrindletError::message(reason.empty() ? "Couldn't open " + entry.app.localizedName : reason);
  }
}

// An empty list can mean that there is no service to ask, that the id isn't valid, or that nothing
// is running. Callers don't tell these apart: openApp goes on to launch the app, and quitApp
// reports that it wasn't running.
std::vector<int> processesOf(const SystemServices& services, std::string_view id) {
  if (!services.apps || !DesktopEntries::isValidID(id)) return {};
  return services.apps->processesOf(id);
}

asio::awaitable<Value::Dict> openApp(SharedServices services, Params params, ActionContext context) {
  const std::string app = params.requiredString("app");
  const bool activate = params.boolean("activate");
  // From here on the entry counts, not the text in the setting: its id finds the processes and its
  // file is what gets launched. The text is needed again only for the message when nothing
  // matches.
  const std::optional<DesktopEntries::Found> entry =
      DesktopEntries::find(app, DesktopEntries::applicationFolders());
  if (!entry) throw BrindletError::message("Couldn't find the app \u201C" + app + "\u201D");
  // There are three ways on. With nothing running the app is launched, whatever "activate" says; a
  // running app is brought to the front if "activate" is on; with it off, a running app is left as
  // it is and the step still succeeds.
  std::vector<int> running = processesOf(*services, entry->app.id);
  if (running.empty()) {
    co_await launchEntry(*services, context, *entry);
  } else if (activate) {
    // Without a window manager to ask, launching it again hands the request to the app.
    bool raised = false;
    if (services->windows) {
      // The process list is given away here, so it must not be read after this point; the relaunch
      // below needs only the entry.
      asio::awaitable<bool> activating = services->windows->activate(std::move(running));
      raised = co_await std::move(activating);
    }
    // Also reached when the window service was asked but answered false, for instance.
    if (!raised) co_await launchEntry(*services, context, *entry);
  }
  co_return Value::Dict{};
}

asio::awaitable<Value::Dict> quitApp(SharedServices services, Params params, ActionContext) {
  const std::string app = params.requiredString("app");
  const bool force = params.boolean("force");
  // Taken once, before anything is asked to end, so that the signals and "wasRunning" speak of the
  // same processes.
  const std::vector<int> running = processesOf(*services, app);
  if (force) {
    // SIGKILL can't be caught or ignored, so the app gets no chance to save its work. The result
    // of kill isn't looked at: a process that ended by itself in the meantime doesn't fail the
    // step.
    for (int pid : running) kill(pid, SIGKILL);
  } else if (!running.empty()) {
    bool asked = false;
    // The list is passed without a move because the signals and the result below still need it.
    // SIGTERM is sent only when there is no window service or it answers false, never on top of a
    // close request that was accepted.
    if (services->windows) asked = co_await services->windows->close(running);
    if (!asked) {
      for (int pid : running) kill(pid, SIGTERM);
    }
  }
  // Tells whether processes were found at the start, not whether they have ended: an app may still
  // be asking about unsaved work when this returns.
  co_return Value::Dict{{"wasRunning", !running.empty()}};
}

// With no window in front (a panel of this program or of the desktop has just closed and the
// desktop hasn't yet given the focus back, or every window is minimised) the person is on the
// desktop itself: so named, with no app ID, rather than an empty name in a sentence.
asio::awaitable<Value::Dict> getFrontmostApp(SharedServices services, Params, ActionContext) {
  // Stays empty both when there is no service to ask and when the service finds no window in
  // front, and the two get the same answer.
  std::optional<WindowOfApp> front;
  if (services->frontWindow) front = co_await services->frontWindow->read();
  if (!front) co_return Value::Dict{{"name", std::string(noAppInFront)}, {"bundleID", std::string()}};
  co_return Value::Dict{{"name", front->appName}, {"bundleID", front->bundleID}};
}

asio::awaitable<Value::Dict> openURL(SharedServices services, Params params, ActionContext context) {
  std::string text = params.requiredString("url");
  // Parsing serves only as a check: the text itself is handed on, not an address rebuilt from the
  // parsed parts. It is copied into the call because the failure message still needs it.
  const std::optional<Url> url = Url::parse(text);
  // The scheme is what tells a link from other text: something like notes.txt or -x has none, so
  // it is refused here and can't reach the launcher as a relative path or an option.
  if (!url || !url->hasScheme()) throw BrindletError::message("\u201C" + text + "\u201D isn't a valid URL");
  const bool opened = co_await openWithOpener(*services, context, text);
  if (!opened) throw BrindletError::message("Nothing could open " + text);
  co_return Value::Dict{};
}

asio::awaitable<Value::Dict> composePost(SharedServices services, Params params, ActionContext context) {
  // A channel that isn't recognised falls back to X, which is also the default of the setting.
  const PostChannel channel = postChannelFromRaw(params.string("channel")).value_or(PostChannel::x);
  const std::string text = params.requiredString("text");
  const std::string link = params.string("link");
  // The server is read whatever the channel, though the setting is offered only for Mastodon. Text
  // and link go in untrimmed here; the trimming further down serves only the count.
  std::string url = composeURL(channel, text, link, params.string("server"));
  // The address is copied, not moved, as it is also returned as an output.
  const bool opened = co_await openWithOpener(*services, context, url);
  if (!opened) {
    throw BrindletError::message("Nothing could open " + std::string(name(channel)) + "'s page");
  }
  // Puts the post together again just to count it: trimmed text, one space, trimmed link. A text
  // of 8 characters with a link of 20 gives 29. Without a link there is no added space, and if the
  // text trims to nothing the link alone counts, giving 20.
  std::string post(text::trimmedWhitespaceAndNewlines(text));
  const std::string_view trimmedLink = text::trimmedWhitespaceAndNewlines(link);
  if (!trimmedLink.empty()) post = post.empty() ? std::string(trimmedLink) : post + " " + std::string(trimmedLink);
  co_return Value::Dict{{"url", std::move(url)}, {"length", static_cast<double>(text::characterCount(post))}};
}

asio::awaitable<Value::Dict> openFile(SharedServices services, Params params, ActionContext context) {
  // The home folder has to be filled in first, because the filesystem calls don't know the tilde:
  // they would look for a folder really named "~".
  const std::string path = expandingHome(params.requiredString("path"));
  std::error_code error;
  // With an error code passed in, exists returns false on a failure instead of throwing, so the
  // person gets this sentence and not a filesystem exception.
  if (!fs::exists(path, error)) throw BrindletError::message(path + " doesn't exist");
  // A relative path is completed from the working directory. A file named -a.txt in /work becomes
  // /work/-a.txt, which starts with a slash and so can't be read as an option.
  const std::string absolute = fs::absolute(path, error).string();
  bool opened = false;
  // If the path couldn't be made absolute, the result is empty and must not be handed on; "opened"
  // then stays false and leads to the same message as a refusal by the launcher.
  if (!error) opened = co_await openWithOpener(*services, context, absolute);
  if (!opened) {
    throw BrindletError::message("Couldn't open " + path);
  }
  co_return Value::Dict{};
}

// A whole number of pixels or a quality, the fraction dropped; a number that isn't finite or
// is far too large fails as a conversion to a whole number.
std::int64_t wholeSetting(const Params& params, std::string_view key) {
  // Called only for its failure, with the result dropped. It has to come before the cast below,
  // because converting a double that doesn't fit into a 64-bit integer is undefined behaviour in
  // C++. After it, 1600.9 becomes 1600 and 80.7 becomes 80.
  params.integer(key);
  return static_cast<std::int64_t>(std::trunc(params.number(key)));
}

asio::awaitable<Value::Dict> convertImage(SharedServices services, Params params, ActionContext) {
  ImageRequest request;
  request.path = params.requiredString("file");
  request.format = params.string("format");
  request.longestSide = wholeSetting(params, "longestSide");
  request.quality = wholeSetting(params, "quality");
  request.destination = params.string("destination");
  // Read without being required, although its setting is marked so: it applies only when the
  // destination is "folder", and the other destinations run without it.
  request.folder = params.string("folder");
  // Tested after the settings are read, so a setting that fails to convert is reported first, even
  // where pictures can't be converted at all.
  if (!services->images) throw BrindletError::message("Converting pictures isn't available on this computer.");
  // A plain call and not an awaited one: the coroutine keeps its thread until the picture is done.
  const ConvertedImage image = services->images->convert(request);
  co_return Value::Dict{{"path", image.path},
                        {"width", static_cast<double>(image.width)},
                        {"height", static_cast<double>(image.height)},
                        {"size", static_cast<double>(image.bytes)}};
}

// The value is what the setting starts with: on for "activate", off for "force", so that killing
// an app outright has to be chosen.
ParamSpec boolSetting(std::string key, std::string label, bool value) {
  return {.key = std::move(key), .label = std::move(label), .kind = ParamKind::boolean(), .defaultValue = value};
}

// Replacing the picture puts the original in the Bin; the other destinations only add a copy.
std::optional<RiskRow> convertImageRow(const Step& step) {
  // The wording depends on the step's own "destination", which is why the action gives this
  // function as a rule and not a fixed row. Only "replace" gets the first sentence; any other
  // text, an empty one included, gets the second. The level is the same for both.
  return RiskRow{entryText(step.params, "destination") == "replace"
                     ? "Replaces a picture with a converted copy, putting the original in the Bin"
                     : "Makes a converted copy of a picture",
                 entryText(step.params, "file"), RiskLevel::changes};
}

}  // namespace

// Stands outside the unnamed namespace, so it can be used from other files too. Open App and Quit
// App share it, and both read it back under the key "app".
ParamSpec appSetting() {
  return {.key = "app", .label = "App", .kind = ParamKind::app(), .placeholder = "Choose an app", .required = true};
}

// The starting value has to be the stored value of one of the choices, as "jpeg" is for a format,
// and not the label people see.
ParamSpec choiceSetting(std::string key, std::string label, std::vector<Choice> choices, std::string value,
                        std::string help) {
  return {.key = std::move(key), .label = std::move(label), .kind = ParamKind::choice(std::move(choices)),
          .defaultValue = std::move(value), .help = std::move(help)};
}

// Pairs each descriptor with the function that runs it. The functions look settings up by the same
// key strings and return the same output keys, with no check by the compiler, so a key has to be
// changed in both places.
std::vector<ActionDefinition> appActions(SharedServices services) {
  const std::string apps(Category::apps);
  const std::string filesAndWeb(Category::filesAndWeb);
  // The place settings differ on purpose of meaning: Open URL names "url", while Compose a Post
  // gives a list that is present but empty, so none of its settings counts as a place. Where an
  // "onlyWhen" is given, its values must be stored values of the choice it names, such as
  // "mastodon" for "channel".
  return {
      {.descriptor = {.type = "openApp", .name = "Open App", .summary = "Launch an app or bring it to the front",
                      .icon = "macwindow.badge.plus", .category = apps, .namePrefix = "open",
                      .params = {appSetting(), boolSetting("activate", "Bring to front", true)},
                      .risk = ActionRisk::none()},
       .run = bound(services, openApp)},
      {.descriptor = {.type = "quitApp", .name = "Quit App", .summary = "Ask an app to quit", .icon = "xmark.app",
                      .category = apps, .namePrefix = "quit",
                      .params = {appSetting(), boolSetting("force", "Force quit", false)},
                      .outputs = {{.key = "wasRunning", .label = "Was running"}},
                      .risk = {.review = RiskStatement::row("Quits an app", "app", RiskLevel::changes)}},
       .run = bound(services, quitApp)},
      {.descriptor = {.type = "frontmostApp", .name = "Get Frontmost App", .summary = "Find out which app is in front",
                      .icon = "macwindow", .category = apps, .namePrefix = "front",
                      .outputs = {{.key = "name", .label = "App name"}, {.key = "bundleID", .label = "App ID"}},
                      .readOnly = true,
                      .risk = ActionRisk::none()},
       .run = bound(services, getFrontmostApp)},
      {.descriptor = {.type = "openURL", .name = "Open URL", .summary = "Open a link in the default app",
                      .icon = "link", .category = filesAndWeb, .namePrefix = "url",
                      .params = {{.key = "url", .label = "URL", .kind = ParamKind::text(),
                                  .placeholder = "https://\u2026", .required = true}},
                      .risk = {.review = RiskStatement::row("Opens a link", "url", RiskLevel::reaches),
                               .sendsData = false,
                               .placeSettings = std::vector<std::string>{"url"}}},
       .run = bound(services, openURL)},
      {.descriptor =
           {.type = "composePost", .name = "Compose a Post",
            .summary = "Open a post on X, Bluesky, Threads or Mastodon, already written, for you to send",
            .icon = "square.and.pencil", .category = filesAndWeb, .namePrefix = "post",
            .params = {{.key = "channel", .label = "On", .kind = ParamKind::choice(postChannelChoices()),
                        .defaultValue = "x"},
                       {.key = "text", .label = "Say", .kind = ParamKind::multiline(),
                        .placeholder = "What the post says. Values can go in it.", .required = true},
                       {.key = "link", .label = "Link", .kind = ParamKind::text(), .placeholder = "Optional"},
                       {.key = "server", .label = "Server", .kind = ParamKind::text(),
                        .placeholder = "mastodon.social",
                        .help = "Mastodon is many servers: this is the one your account is on.",
                        .onlyWhen = ParamSpec::OnlyWhen{.key = "channel", .values = {"mastodon"}}}},
            .outputs = {{.key = "url", .label = "The address it opened"},
                        {.key = "length", .label = "How many characters the post is"}},
            .risk = {.review = RiskStatement::row("Opens a post, written and ready to send", "text",
                                                  RiskLevel::reaches),
                     .sendsData = false,
                     .placeSettings = std::vector<std::string>()}},
       .run = bound(services, composePost)},
      {.descriptor = {.type = "openFile", .name = "Open File or Folder",
                      .summary = "Open something as if double-clicked in the file manager", .icon = "doc",
                      .category = filesAndWeb, .namePrefix = "openFile",
                      .params = {{.key = "path", .label = "Path", .kind = ParamKind::file(), .required = true}},
                      .risk = ActionRisk::none()},
       .run = bound(services, openFile)},
      {.descriptor =
           {.type = "convertImage", .name = "Convert Image",
            .summary = "Change a picture's format, make it smaller, or both", .icon = "photo.badge.arrow.down",
            .category = filesAndWeb, .namePrefix = "image",
            .params = {{.key = "file", .label = "Picture", .kind = ParamKind::file(),
                        .placeholder = "{{trigger.path}}", .required = true},
                       {.key = "format", .label = "Make it", .kind = ParamKind::choice(ImageChoices::formats()),
                        .defaultValue = "jpeg"},
                       {.key = "longestSide", .label = "At most (pixels)", .kind = ParamKind::number(),
                        .defaultValue = 0, .placeholder = "Keep its size",
                        .help = "How long the longer side can be, such as 1600. 0 keeps the size. It's never "
                                "made bigger",
                        .phrase = "{} px"},
                       {.key = "quality", .label = "Quality (1\u2013100)", .kind = ParamKind::number(),
                        .defaultValue = 80, .help = "Lower is smaller and less sharp",
                        .onlyWhen = ParamSpec::OnlyWhen{.key = "format", .values = {"jpeg", "heic", "keep"}}},
                       {.key = "destination", .label = "Put it",
                        .kind = ParamKind::choice(ImageChoices::destinations()), .defaultValue = "beside",
                        .help = "Nothing is overwritten: if the name is taken, a number is added"},
                       {.key = "folder", .label = "Folder", .kind = ParamKind::file(),
                        .placeholder = "~/Pictures/Shared", .required = true,
                        .onlyWhen = ParamSpec::OnlyWhen{.key = "destination", .values = {"folder"}}}},
            .outputs = {{.key = "path", .label = "Where the converted picture is"},
                        {.key = "width", .label = "Its width in pixels"},
                        {.key = "height", .label = "Its height in pixels"},
                        {.key = "size", .label = "Its size in bytes"}},
            .risk = {.review = RiskStatement::rule(convertImageRow)}},
       .run = bound(services, convertImage)},
  };
}

}  // namespace brindlet::SystemItems
