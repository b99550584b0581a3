#pragma once
// Carrying out a plugin action here, without the plugin's app, when its manifest gives it a
// program to run, a link to open or AppleScript. Programs start by their path through
// ProcessRunner, never through a shell: each command word is exactly one argument. Where a
// word is code (the word after -c of sh, dash, bash, zsh or ksh), values go into it as quoted
// literals, so they never become code.
#include <asio/awaitable.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "async/cancellation.h"
#include "model/value.h"
#include "process/process_runner.h"

namespace brindlet::PluginCommand {

// What opens links: the desktop's opener.
inline constexpr std::string_view opener = "/usr/bin/xdg-open";

// The words with their {{key}} references filled from `params`. Throws
// BrindletError::unresolvedReference for a key the params lack or a dotted path.
std::vector<std::string> arguments(const std::vector<std::string>& words, const Value::Dict& params);

// Runs the command; its outputs are read from its standard output. Fails with the standard
// error's text (or "The plugin's command exited with code N") when it exits non-zero.
asio::awaitable<Value::Dict> run(std::shared_ptr<ProcessRunner> processes, std::vector<std::string> words,
                                 Value::Dict params, double timeout, CancellationToken cancellation);

// The link with its references filled in, percent-encoded. Throws when it isn't a URL with a
// scheme.
std::string url(std::string_view linkTemplate, const Value::Dict& params);

// Opens the link with `openerPath` (15 seconds at most); the output is "url".
asio::awaitable<Value::Dict> open(std::shared_ptr<ProcessRunner> processes, std::string linkTemplate,
                                  Value::Dict params, CancellationToken cancellation,
                                  std::string openerPath = std::string(opener));

// AppleScript can't run here: fails with the AppleScript step's sentence.
asio::awaitable<Value::Dict> appleScript(std::string source, std::vector<std::string> arguments,
                                         double timeout, CancellationToken cancellation);

// A JSON object printed by the program gives the outputs (with "stdout" added when it lacks
// one); anything else gives "stdout" alone. Trailing line breaks are trimmed first.
Value::Dict outputs(std::string_view stdout);

}  // namespace brindlet::PluginCommand
