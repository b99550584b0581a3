#pragma once
// Checking, rehearsing and proposing a draft macro.
#include <functional>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <asio/awaitable.hpp>

#include "async/cancellation.h"
#include "authoring/draft_check.h"
#include "cli/authoring/authoring_cli.h"

namespace brindlet::AuthoringCLI {

// Shows a proposal's file to the person; false when that couldn't be done.
using Opener = std::function<bool(const std::filesystem::path& file)>;

// A draft is given as an agent or a file gives it: a text Value holds its JSON, a dictionary
// Value the object already read (which is checked as it stands, not written out and read again).

// The draft checked against the catalogue, the person's macros, the installed apps and whether
// they let agents propose scripts. Throws CancelledError once `cancellation` is cancelled.
Authoring::Report check(const Value& draft, const Registry& registry, const MacroIndex& macros,
                        const CancellationToken& cancellation = {});
// Rehearses the draft on an engine of its own that reads and writes none of the person's
// stores and holds only the draft and the macros its steps run; lastEventOf names a macro
// whose last real trigger values are replayed. Throws CancelledError once `cancellation` is
// cancelled: the rehearsal is stopped.
asio::awaitable<Outcome> dryRun(Value draft, Value::Dict values,
                                std::optional<std::string> lastEventOf, Registry registry,
                                std::shared_ptr<const Library> library, CancellationToken cancellation = {});
// Files the draft as a proposal and shows it to the person with `open`.
Outcome propose(const Value& draft, const std::optional<std::string>& replacing,
                const Registry& registry, const MacroIndex& macros, const Opener& open);
// Shows a proposal in the application: hands it to the running copy (true once it answered),
// else starts one with the file (true once it started).
bool openInApp(const std::filesystem::path& file);
// The "macro" argument of a tool call as a draft: an object or a text; nothing for anything else.
std::optional<Value> macroData(const Value::Dict& arguments);

}  // namespace brindlet::AuthoringCLI
