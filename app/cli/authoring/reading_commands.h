#pragma once
// The commands that read and change nothing: describe, macros, activity and apps.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/catalogue_text.h"
#include "cli/authoring/authoring_cli.h"

namespace brindlet::AuthoringCLI {

struct Described {
  std::string text;                  // the descriptions, or the whole index for no types
  std::vector<std::string> unknown;  // the types that matched nothing, in the order given
};

Described describe(const std::vector<std::string>& types, const Registry& registry);
// The kinds of the settings registered under the type, in any part of the catalogue.
std::vector<ParamKind> kinds(std::string_view type, const Registry& registry);
// What the person has, for the settings of these kinds.
Authoring::Facts facts(const std::vector<ParamKind>& kinds);

// Without a text, every macro as a line; with one, that macro as a draft.
Outcome listMacros(const std::optional<std::string>& text, const std::vector<Macro>& macros);
// A macro's recent runs, when the person lets agents read them.
Outcome activity(std::string_view text, int limit, const std::vector<Macro>& macros);
const std::string& activityRefusal();
// The apps whose name holds the query, with their ids; in the default folders without folders.
Outcome apps(std::string_view query,
             const std::optional<std::vector<std::filesystem::path>>& folders = std::nullopt);

}  // namespace brindlet::AuthoringCLI
