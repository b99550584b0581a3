// Run Shell Script, Run AppleScript and Run Shortcut.
#include <optional>
#include <string>

#include "builtins/builtins.h"
#include "builtins/category.h"
#include "builtins/mac_only.h"
#include "builtins/shell_quoting.h"
#include "base/brindlet_error.h"
#include "text/text.h"

namespace brindlet::Builtins {

namespace {

// The key is the name runShell reads the limit by, so the two have to change together. The default
// is in seconds and differs between steps.
ParamSpec timeoutSpec(double seconds) {
  return {.key = "timeout", .label = "Timeout (s)", .kind = ParamKind::number(), .defaultValue = seconds};
}

// Starts zsh with the step's settings, waits for it without blocking the thread and hands the
// result to scriptOutputs. Params and context are taken by value because a coroutine keeps its own
// copies of such parameters; references could dangle once it is suspended.
asio::awaitable<Value::Dict> runShell(Params params, ActionContext context) {
  const std::string script = params.requiredString("script");
  const std::string input = params.string("input");
  const double timeout = params.number("timeout");
  std::optional<std::string> stdin;
  // With no input the optional stays unset, which lets the process runner tell "no input" from a
  // text to write.
  if (!input.empty()) stdin = input;
  // The script travels as the argument of -c, not through standard input, which leaves standard
  // input free for the step's input.
  std::vector<std::string> arguments{"-c", script};
  std::optional<std::string> directory = params.string("directory");
  // The cancellation goes along with the timeout, so the runner receives both ways of ending the
  // process early.
  ProcessResult result = co_await context.services->processes->run(
      "/bin/zsh", std::move(arguments), std::move(stdin), timeout, std::move(directory), context.cancellation);
  co_return scriptOutputs(std::move(result), params.boolean("failOnError"));
}

// The programs these steps start don't exist on Linux.
asio::awaitable<Value::Dict> runAppleScript(Params, ActionContext) {
  throw BrindletError::message(std::string(appleScriptUnavailable));
  // Never reached, but it makes this function a coroutine. Without it the throw would happen in
  // the call itself, not when the result is awaited as with runShell.
  co_return Value::Dict{};
}

// Ignores its settings and fails when awaited, in the same way as runAppleScript.
asio::awaitable<Value::Dict> runShortcut(Params, ActionContext) {
  throw BrindletError::message("Shortcuts isn't available on this computer: Linux has no Shortcuts app.");
  co_return Value::Dict{};
}

// Ties the step's description to runShell. The parameter keys are the names runShell reads, and
// the output keys are the ones scriptOutputs fills, so renaming one here means renaming it there.
ActionDefinition shell() {
  return {
      .descriptor =
          {
              .type = "shell",
              .name = "Run Shell Script",
              .summary = "Run a zsh script and capture its output",
              .icon = "terminal",
              .category = std::string(Category::scripts),
              .namePrefix = "shell",
              .params =
                  {
                      {.key = "script", .label = "Script", .kind = ParamKind::code(), .placeholder = "echo hello",
                       .required = true},
                      {.key = "input", .label = "Input (stdin)", .kind = ParamKind::text(), .placeholder = "Optional"},
                      {.key = "directory", .label = "Folder", .kind = ParamKind::file(),
                       .placeholder = "Optional working folder"},
                      timeoutSpec(60),
                      {.key = "failOnError", .label = "Fail on non-zero exit", .kind = ParamKind::boolean(),
                       .defaultValue = true},
                  },
              .outputs = {{.key = "stdout", .label = "Output"},
                          {.key = "stderr", .label = "Error output"},
                          {.key = "exitCode", .label = "Exit code"}},
              .risk = {.review = RiskStatement::row("Runs a shell script", "script", RiskLevel::code)},
          },
      .run = runShell,
      .resolutions = {{"script",
                       [](std::string_view script, const Value::Lookup& lookup) {
                         // The script gets its own resolution because a reference has to be
                         // written to suit the quotes around it. A bare reference with the value
                         // "a b" becomes a quoted literal that the shell reads as one word.
                         // resolve throws when a value holds "[" together with "$" or "`".
                         return Value(ShellQuoting::resolve(script, lookup));
                       }}},
  };
}

// The step is listed with its full set of parameters although running it only throws, so its
// description and risk stay available here.
ActionDefinition appleScript() {
  return {
      .descriptor =
          {
              .type = "appleScript",
              .name = "Run AppleScript",
              .summary = "Run AppleScript or JavaScript for Automation (never here: Linux has neither)",
              .icon = "applescript",
              .category = std::string(Category::scripts),
              .namePrefix = "script",
              .params =
                  {
                      {.key = "script", .label = "Script", .kind = ParamKind::code(),
                       .placeholder = "display dialog \"Hello\"", .required = true},
                      {.key = "language", .label = "Language",
                       .kind = ParamKind::choice({{.value = "AppleScript", .label = "AppleScript"},
                                                  {.value = "JavaScript", .label = "JavaScript"}}),
                       .defaultValue = "AppleScript"},
                      timeoutSpec(60),
                  },
              .outputs = {{.key = "result", .label = "Result"}},
              .risk = {.review = RiskStatement::rule([](const Step& step) {
                // A rule is used instead of a fixed row because the title depends on the chosen
                // language: "JavaScript" gives "Runs JavaScript", and an empty language reads as
                // AppleScript.
                const std::string language = entryText(step.params, "language");
                return std::optional(RiskRow{language.empty() ? "Runs AppleScript" : "Runs " + language,
                                             entryText(step.params, "script"), RiskLevel::code});
              }),
                       .whatCodeDoes = "runs AppleScript"},
          },
      .run = runAppleScript,
  };
}

// Described in full like the other steps, while runShortcut uses none of the parameters. The
// review row points at the shortcut's name, as there is no script text to show.
ActionDefinition shortcut() {
  return {
      .descriptor =
          {
              .type = "shortcut",
              .name = "Run Shortcut",
              .summary = "Run a shortcut from the Shortcuts app (never here: Linux has no Shortcuts app)",
              .icon = "square.2.layers.3d",
              .category = std::string(Category::scripts),
              .namePrefix = "shortcut",
              .params =
                  {
                      {.key = "name", .label = "Shortcut name", .kind = ParamKind::text(), .required = true},
                      {.key = "input", .label = "Input", .kind = ParamKind::text(), .placeholder = "Optional"},
                      timeoutSpec(120),
                  },
              .outputs = {{.key = "result", .label = "Output"}},
              .apps = {"com.apple.shortcuts"},
              .risk = {.review = RiskStatement::row("Runs one of your Shortcuts", "name", RiskLevel::code),
                       .whatCodeDoes = "runs a Shortcut"},
          },
      .run = runShortcut,
  };
}

}  // namespace

// Takes the result by value so that its texts can be moved out. With failOnError, exit code 2 and
// the error output "no such file" throw "Exited with code 2: no such file"; without it the same
// run returns normally and the code is left for later steps to check.
Value::Dict scriptOutputs(ProcessResult result, bool failOnError) {
  std::string errorText = std::move(result.stderr);
  // Trimmed before the exit code is checked, because the text ends up either in the error message
  // or in the outputs.
  trimTrailingNewlines(errorText);
  if (failOnError && result.exitCode != 0) {
    std::string message = "Exited with code " + text::formatNumber(result.exitCode);
    if (!errorText.empty()) message += ": " + errorText;
    throw BrindletError::message(std::move(message));
  }
  // A command such as "echo hello" ends its output with a newline, which would otherwise stay
  // attached to the value wherever it is inserted.
  trimTrailingNewlines(result.stdout);
  // Placed one by one: a braced list would copy the texts, which may be large.
  Value::Dict outputs;
  // These names have to match the output keys declared in shell().
  outputs.emplace("stdout", std::move(result.stdout));
  outputs.emplace("stderr", std::move(errorText));
  outputs.emplace("exitCode", result.exitCode);
  return outputs;
}

const std::vector<ActionDefinition>& scripts() {
  // Built on the first call and kept for the rest of the run, so callers may hold on to the
  // reference.
  static const std::vector<ActionDefinition> list{shell(), appleScript(), shortcut()};
  return list;
}

}  // namespace brindlet::Builtins
