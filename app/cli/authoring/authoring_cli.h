#pragma once
// The commands through which an AI agent (or a person at a terminal) learns what a macro can be
// built from, reads the person's macros, checks, rehearses and proposes drafts, and starts the
// MCP server. None of them changes one of the person's macros. Each invocation is one
// short-lived process that reads the support folder afresh.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <asio/awaitable.hpp>

#include "catalogue/registry.h"
#include "model/macro.h"
#include "model/macro_index.h"
#include "stores/macro_cache.h"

namespace brindlet::AuthoringCLI {

// The command words, in order; the entry point hands them to run().
inline constexpr std::array<std::string_view, 10> commands = {
    "describe", "check", "dry-run", "macros", "propose", "status", "activity", "apps", "run", "mcp"};

bool isCommand(std::string_view word);

// What a command function gives back.
struct Outcome {
  std::string text;   // to standard output, unchanged
  std::string error;  // to standard error, followed by a line break
  int code = 0;       // the exit status

  friend bool operator==(const Outcome&, const Outcome&) = default;
};

// Takes the arguments with the command word first; gives the exit status.
asio::awaitable<int> run(std::vector<std::string> arguments);

// The full catalogue for this computer: the built-in one and every installed plugin's items.
asio::awaitable<Registry> registry();
// The person's macros, by name, as the folder holds them now; files that cannot be read are
// left out without a word. Read whole the first time, then again only where files changed.
MacroCache::Macros loadMacros();
// The macros with their look-up table, shared until the macros change.
struct Library {
  explicit Library(MacroCache::Macros list) : macros(std::move(list)), index(*macros) {}
  MacroCache::Macros macros;
  MacroIndex index;  // over `macros`
};
// loadMacros() with its table, made again only when the list it gives changed.
std::shared_ptr<const Library> loadLibrary();
// The macros a lookup of the text by findMacro() needs: when the text is an id whose own file holds
// that macro, that one alone (no other file is read); else all of them.
MacroCache::Macros macrosToFind(std::string_view text);
// The draft's bytes from a file ("~" at the start is the home folder), or standard input for
// "-"; nothing when the file cannot be read.
std::optional<std::string> read(const std::string& path);
// "There's no macro called “<text>”. Run “Brindlet macros” for the list."
std::string noSuchMacro(std::string_view text);

}  // namespace brindlet::AuthoringCLI
