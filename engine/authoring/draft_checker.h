#pragma once
// Inside the draft check: the walk over one draft's JSON, which gathers the report. Shared by
// the shape checks (draft_check.cpp) and the settings checks (draft_settings_check.cpp).
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/draft_check.h"

namespace brindlet::Authoring {

class DraftChecker {
 public:
  DraftChecker(const Registry& registry, const AppInstalled& appInstalled, const CancellationToken& cancellation)
      : registry_(registry), appInstalled_(appInstalled), cancellation_(cancellation) {}

  // The first stage on the draft's top-level object.
  void checkShape(const Value::Dict& macro);
  Report& report() { return report_; }
  // Throws CancelledError once the check is cancelled.
  void checkCancelled() const { cancellation_.checkCancelled(); }

  // One usable item of a list: its object and its place.
  struct Item {
    const Value::Dict* object;
    std::string place;
  };

  // Adds the problem unless an equal one is there.
  void problem(std::string place, std::string message);
  // Adds the note unless an equal one is there.
  void note(std::string text);
  void unknownKeys(const Value::Dict& object, const std::vector<std::string_view>& allowed,
                   const std::string& place);
  std::vector<Item> items(const Value::Dict& object, std::string_view key, const std::string& place,
                          std::string_view noun);
  void checkSteps(const Value::Dict& object, std::string_view key, const std::string& place);
  // The item's "params" against the settings its type declares.
  void checkParams(const Value::Dict& item, const std::vector<ParamSpec>& specs, const std::string& place);

 private:
  void checkSetting(const std::string& key, const Value& value, const ParamSpec& spec,
                    const std::string& place);

  const Registry& registry_;
  const AppInstalled& appInstalled_;
  const CancellationToken& cancellation_;
  Report report_;
  // What the report holds, to keep each once without searching it.
  std::set<std::pair<std::string, std::string>> problemsSeen_;
  std::set<std::string> notesSeen_;
  std::map<std::string, int> nameCounts_;
};

}  // namespace brindlet::Authoring
