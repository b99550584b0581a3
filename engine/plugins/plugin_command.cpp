/*
 * Carries out plugin actions given as a command, a link or AppleScript, after filling their
 * {{key}} references from the parameters. A command goes through arguments(), which looks for a
 * word that is shell code and quotes the values put into it; a link goes through url(), which
 * percent-encodes them. run() and open() then start a process and turn a non-zero exit into an
 * error, and run() has outputs() read what was printed. Filling comes first, so an unknown key
 * throws before any process starts.
 */
#include "plugins/plugin_command.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "builtins/helpers/percent_encoding.h"
#include "builtins/mac_only.h"
#include "builtins/shell_quoting.h"
#include "model/json.h"
#include "base/brindlet_error.h"
#include "model/template.h"
#include "process/child_process.h"
#include "process/process_runner.h"
#include "text/url.h"

namespace brindlet::PluginCommand {

namespace {

// The value under a one-part reference; a dotted path or a key the params lack is unknown.
Value::Lookup lookupIn(const Value::Dict& params) {
  // Holds the dictionary by reference, so the lookup must not outlive it. arguments() and url()
  // use theirs up before they return.
  return [&params](const Template::Path& path) -> Value {
    const auto found = path.size() == 1 ? params.find(path.front()) : params.end();
    if (found == params.end()) {
      std::string joined;
      for (const std::string& part : path) joined += (joined.empty() ? "" : ".") + part;
      throw BrindletError::unresolvedReference(joined);
    }
    return found->second;
  };
}

std::string asItIs(std::string text) { return text; }

// Keeps a value inside its place in the link: "a&b" goes in as "a%26b" and can't start another
// query item.
std::string percentEncodedValue(std::string text) {
  return percentEncodedOutsideAlphanumerics(text, "-._~");
}

// The text with each reference replaced by encode() of its value's text; literal text stays.
std::string filled(std::string_view text, const Value::Lookup& lookup,
                   std::string (*encode)(std::string) = asItIs) {
  const Template parsed(text);
  std::string result;
  for (const Template::Segment& segment : parsed.segments()) {
    if (const std::string* literal = segment.textPayload()) {
      result += *literal;
    } else {
      // A segment without literal text is a reference, so its path is there to dereference.
      result += encode(lookup(*segment.referencePath()).stringValue());
    }
  }
  return result;
}

// "/bin/bash" and "bash" both give "bash"; a path that ends in a slash gives an empty name, which
// matches no shell.
std::string baseName(std::string_view path) {
  const auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The dialect of the shell that `program` names, if it is one that runs code given with -c.
std::optional<ShellQuoting::Dialect> shellDialect(std::string_view program) {
  // Only the last part of the path counts, so a shell is recognised wherever it is installed. bash
  // and ksh share zsh's dialect.
  const std::string name = baseName(program);
  if (name == "sh" || name == "dash") return ShellQuoting::Dialect::posix;
  if (name == "bash" || name == "zsh" || name == "ksh") return ShellQuoting::Dialect::zsh;
  return std::nullopt;
}

// Where the code word of a shell command stands, and the shell's dialect: the first word that
// is no option after an option cluster holding "c". The program may be started through env,
// whose options and NAME=value words come first.
std::optional<std::pair<std::size_t, ShellQuoting::Dialect>> codeWord(
    const std::vector<std::string>& words) {
  // For {"/usr/bin/env", "-i", "LANG=C", "bash", "-c", "echo {{x}}"} this ends at 3, the loop
  // below sees "-c" at 4, and the result is 5.
  std::size_t program = 0;
  if (!words.empty() && baseName(words.front()) == "env") {
    program = 1;
    while (program < words.size() && (words[program].starts_with('-') ||
                                       words[program].find('=') != std::string::npos)) {
      ++program;
    }
  }
  if (program >= words.size()) return std::nullopt;
  const auto dialect = shellDialect(words[program]);
  if (!dialect) return std::nullopt;
  bool runsCode = false;
  for (std::size_t i = program + 1; i < words.size(); ++i) {
    const std::string& word = words[i];
    // Ends the options, so the next word is the code if "c" was seen before. Without "c", or with
    // no word after it, there is no code word.
    if (word == "--") {
      return runsCode && i + 1 < words.size() ? std::optional(std::pair(i + 1, *dialect))
                                              : std::nullopt;
    }
    // The name after it has no dash and would otherwise pass for the first plain word. In {"bash",
    // "-o", "pipefail", "-c", "ls"} the search would then stop at "pipefail" and miss the code.
    if (word == "-o" || word == "+o") {
      ++i;  // the option's name
      continue;
    }
    if (word.size() > 1 && (word.front() == '-' || word.front() == '+')) {
      // "-c" may be bundled, as in "-lc". Long options are left out because a "c" in their name,
      // as in "--rcfile", means nothing of the kind.
      if (word.front() == '-' && !word.starts_with("--") && word.find('c') != std::string::npos) {
        runsCode = true;
      }
      continue;
    }
    // The first plain word settles it: without "c" before it, it is not code given on the command
    // line.
    return runsCode ? std::optional(std::pair(i, *dialect)) : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> arguments(const std::vector<std::string>& words, const Value::Dict& params) {
  const Value::Lookup lookup = lookupIn(params);
  // Searched in the words as the manifest wrote them, before any value goes in, so a parameter's
  // value can't change which word counts as code. There is one filled word for each original, so
  // the index holds for both.
  const auto code = codeWord(words);
  std::vector<std::string> filledWords;
  filledWords.reserve(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (code && code->first == i) {
      filledWords.push_back(ShellQuoting::resolve(words[i], lookup, code->second));
    } else {
      filledWords.push_back(filled(words[i], lookup));
    }
  }
  return filledWords;
}

asio::awaitable<Value::Dict> run(std::shared_ptr<ProcessRunner> processes, std::vector<std::string> words,
                                 Value::Dict params, double timeout, CancellationToken cancellation) {
  std::vector<std::string> filledWords = arguments(words, params);
  if (filledWords.empty()) throw BrindletError::message("The plugin's command is empty");
  // Only the program's path has its tilde expanded; the other words reach the program with "~" as
  // it stands.
  std::string program = expandingTilde(filledWords.front());
  filledWords.erase(filledWords.begin());
  const ProcessResult result = co_await processes->run(std::move(program), std::move(filledWords), std::nullopt,
                                                       timeout, std::nullopt, std::move(cancellation));
  if (result.exitCode != 0) {
    std::string error = trimmingTrailingNewlines(result.stderr);
    if (error.empty()) {
      error = "The plugin's command exited with code " + std::to_string(result.exitCode);
    }
    throw BrindletError::message(std::move(error));
  }
  co_return outputs(result.stdout);
}

std::string url(std::string_view linkTemplate, const Value::Dict& params) {
  std::string link = filled(linkTemplate, lookupIn(params), percentEncodedValue);
  // Parsed after filling, because a template that passed validation can still give a bad link, for
  // instance when a value makes up the scheme.
  const auto parsed = Url::parse(link);
  if (!parsed || !parsed->hasScheme()) {
    throw BrindletError::message("\u201C" + link + "\u201D isn't a valid URL");
  }
  return link;
}

asio::awaitable<Value::Dict> open(std::shared_ptr<ProcessRunner> processes, std::string linkTemplate,
                                  Value::Dict params, CancellationToken cancellation, std::string openerPath) {
  std::string link = url(linkTemplate, params);
  // The argument list gets a copy, because the link is still needed for the error or the output
  // below.
  std::vector<std::string> arguments{link};
  const ProcessResult result = co_await processes->run(std::move(openerPath), std::move(arguments), std::nullopt,
                                                       15, std::nullopt, std::move(cancellation));
  if (result.exitCode != 0) throw BrindletError::message("Nothing could open " + link);
  co_return Value::Dict{{"url", Value(std::move(link))}};
}

asio::awaitable<Value::Dict> appleScript(std::string, std::vector<std::string>, double,
                                         CancellationToken) {
  throw BrindletError::message(std::string(Builtins::appleScriptUnavailable));
  // Never reached, but it makes the function a coroutine, so the error comes when the result is
  // awaited and not at the call.
  co_return Value::Dict{};
}

Value::Dict outputs(std::string_view stdout) {
  std::string trimmed = trimmingTrailingNewlines(stdout);
  std::optional<Value> parsed;
  try {
    // Output that isn't JSON is no error: parsed stays empty and the text is given as it is.
    parsed = json::parse(trimmed);
  } catch (const BrindletError&) {
  }
  if (parsed && parsed->isDict()) {
    Value::Dict result = *parsed->dictPayload();
    // Keeps a "stdout" that the program set itself. Printing {"id": 7} gives id 7 and the whole
    // trimmed text as stdout; printing 42 or a list falls through to stdout alone.
    result.try_emplace("stdout", Value(trimmed));
    return result;
  }
  return Value::Dict{{"stdout", Value(std::move(trimmed))}};
}

}  // namespace brindlet::PluginCommand
