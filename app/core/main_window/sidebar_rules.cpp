#include "core/main_window/sidebar_rules.h"

#include <algorithm>

#include "exchange/macro_exchange.h"
#include "text/folded_search.h"
#include "text/text.h"

namespace brindlet::SidebarRules {

std::string_view trimmedQuery(std::string_view query) { return text::trimmedSpacesAndTabs(query); }

bool reorderingAllowed(std::string_view query) { return trimmedQuery(query).empty(); }

NameSearch::NameSearch(std::string_view query) {
  const std::string_view trimmed = trimmedQuery(query);
  empty_ = trimmed.empty();
  if (!empty_) needle_ = text::foldedForSearch(trimmed);
}

std::string NameSearch::fold(std::string_view name) { return text::foldedForSearch(name); }

bool NameSearch::matches(std::string_view foldedName) const {
  return empty_ || text::foldedContains(foldedName, needle_);
}

std::vector<Section> sections(const std::vector<Macro>& macros, const std::vector<std::string>& folders,
                              const std::vector<bool>& shown) {
  std::vector<Section> result{Section{}};
  for (const std::string& folder : folders) result.push_back(Section{.folder = folder, .macros = {}});
  for (std::size_t i = 0; i < macros.size(); ++i) {
    if (i < shown.size() && !shown[i]) continue;
    const Macro& macro = macros[i];
    auto section = std::find_if(result.begin(), result.end(),
                                [&](const Section& s) { return s.folder == macro.folder; });
    if (section != result.end()) section->macros.push_back(&macro);
  }
  std::erase_if(result, [](const Section& s) { return !s.folder.empty() && s.macros.empty(); });
  return result;
}

std::string heading(std::string_view folder) { return folder.empty() ? "Macros" : std::string(folder); }

int failedRuns(const std::vector<RunRecord>& runs) {
  return static_cast<int>(
      std::count_if(runs.begin(), runs.end(), [](const RunRecord& run) { return run.status == RunStatus::failed; }));
}

StatusButton statusButton(int missingPermissions, int paymentProblems) {
  if (missingPermissions >= 1) {
    return {.label = std::to_string(missingPermissions) + " permission" + (missingPermissions == 1 ? "" : "s") +
                     " needed",
            .symbol = "exclamationmark.triangle.fill",
            .warning = true,
            .help = "Some macros can't work until the system allows what they need",
            .settingsTab = "permissions"};
  }
  if (paymentProblems >= 1) {
    return {.label = "A payment account needs attention",
            .symbol = "exclamationmark.triangle.fill",
            .warning = true,
            .help = {},
            .settingsTab = "accounts"};
  }
  return {.label = "Settings",
          .symbol = "gearshape",
          .warning = false,
          .help = "Settings, accounts, plugins and permissions",
          .settingsTab = "general"};
}

std::optional<std::filesystem::path> importableFile(const std::vector<std::filesystem::path>& dropped) {
  const std::string exchange = "." + std::string(MacroExchange::fileExtension);
  for (const auto& file : dropped) {
    const std::string extension = file.extension().string();
    if (extension == exchange || extension == ".json") return file;
  }
  return std::nullopt;
}

std::string deleteTitle(const Macro& macro) { return "Delete \u201C" + macro.name + "\u201D?"; }

std::optional<std::string> newFolderName(std::string_view typed) {
  const std::string_view name = text::trimmedSpacesAndTabs(typed);
  if (name.empty()) return std::nullopt;
  return std::string(name);
}

std::string shownName(const Macro& macro) { return macro.name.empty() ? "Untitled" : macro.name; }

}  // namespace brindlet::SidebarRules
