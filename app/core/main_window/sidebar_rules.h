#pragma once
// The sidebar's plain rules: the search, which folder sections show, the Activity badge, the
// status bar's button, which dropped file is offered, and the texts of deleting and naming.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/macro.h"
#include "model/run_record.h"

namespace brindlet::SidebarRules {

// The query as the search reads it: without leading and trailing spaces and tabs.
std::string_view trimmedQuery(std::string_view query);
// Rows move by dragging only while no search is in effect.
bool reorderingAllowed(std::string_view query);

// A search for macros by name, in the person's language, ignoring case; an empty (trimmed)
// query matches everything. Names are compared in their folded form (`fold`), which a list
// keeps per macro so that a keystroke folds only the query.
class NameSearch {
 public:
  explicit NameSearch(std::string_view query);
  static std::string fold(std::string_view name);
  bool isEmpty() const { return empty_; }
  bool matches(std::string_view foldedName) const;

 private:
  bool empty_ = true;
  std::string needle_;
};

// One folder's section: the folder's name ("" for the loose macros, headed "Macros") and its
// shown macros in the list's order.
struct Section {
  std::string folder;
  std::vector<const Macro*> macros;
};
// The loose macros' section first (always, even empty), then each folder of `folders` that has a
// shown macro, in that order.
std::vector<Section> sections(const std::vector<Macro>& macros, const std::vector<std::string>& folders,
                              const std::vector<bool>& shown);
// A section's heading: the folder's name as it is, or "Macros".
std::string heading(std::string_view folder);

// The number the Activity entry shows: the failed runs among the recent ones.
int failedRuns(const std::vector<RunRecord>& runs);

// The status bar's one button.
struct StatusButton {
  std::string label;
  std::string symbol;
  bool warning = false;  // drawn orange
  std::string help;      // empty: none
  std::string settingsTab;
  friend bool operator==(const StatusButton&, const StatusButton&) = default;
};
StatusButton statusButton(int missingPermissions, int paymentProblems);

// The first dropped file whose extension is exactly the exchange file's or "json".
std::optional<std::filesystem::path> importableFile(const std::vector<std::filesystem::path>& dropped);

// "Delete “Backup”?"
std::string deleteTitle(const Macro& macro);
// The new folder's name as typed, without leading and trailing spaces and tabs; nothing when
// that leaves nothing.
std::optional<std::string> newFolderName(std::string_view typed);
// The name a row shows: "Untitled" for an empty one.
std::string shownName(const Macro& macro);

}  // namespace brindlet::SidebarRules
