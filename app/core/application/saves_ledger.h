#pragma once
// What is on disk of the macros, and what the next synchronisation looks at: the copy of each
// macro as last asked to be saved (shared with the engine), the macros changed since the last
// pass and those whose save or delete failed, when each macro was last changed, and the saved
// order. A pass's saves and deletes are entered here first; the saver's reports of them put
// back what failed, so the next pass tries again.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/time.h"
#include "core/application/feeds/macro_list_diff.h"
#include "core/application/save_outcomes.h"
#include "model/macro.h"

namespace brindlet {

class SavesLedger final {
 public:
  // The macros as read from their files, and the order saved beside them.
  void load(const std::vector<Macro>& macros, std::vector<Uuid> order);

  // A change of the list, or an edit of one macro, at `now`: what it touched is looked at next.
  void changed(const MacroListDiff& diff, Timestamp now);
  void edited(const Uuid& id, Timestamp now);
  // When the macro was last changed, if it was since the macros were loaded.
  std::optional<Timestamp> changedAt(const Uuid& id) const;

  // A synchronising pass: its number and the macros it looks at, those changed since the last
  // pass or, when `whole`, every macro of `macros` and every saved one.
  struct Pass {
    std::uint64_t number = 0;
    std::set<Uuid> looked;
  };
  Pass startPass(const std::vector<Macro>& macros, bool whole);

  // The copy saved of the macro; null when none is.
  MacroRef saved(const Uuid& id) const;
  // The macro is saved from now on (its file is being written): the outcome the saver's report
  // completes. The macro differs from its saved copy.
  SaveOutcome save(const Macro& macro, std::uint64_t pass);
  // The macro with the id is gone from disk from now on (its file is being deleted); nothing
  // when none was saved.
  std::optional<SaveOutcome> remove(const Uuid& id, std::uint64_t pass);
  // The macros as shared copies: the saved copy where the macro is saved as it is.
  std::vector<MacroRef> sharedWithSaved(const std::vector<Macro>& macros) const;
  // Whether `order` is other than the saved order, which it is from now on.
  bool reorder(const std::vector<Uuid>& order);

  // What the saver's reports of saves and deletes come to: failed ones put back what is on
  // disk, unless a later pass asked for something else already. The problems shown are those
  // of the latest pass that had any.
  struct Report {
    std::vector<std::string> problems;
    bool replacesShown = false;  // the problems are a later pass's than those shown
    std::vector<Uuid> written;   // the macros whose saves succeeded
    // The problems that start a run of failures of their macro (none failed since one of its
    // saves or deletes worked): news, though the same text may have been told before.
    std::set<std::string> renewed;
  };
  Report apply(std::vector<SaveOutcome> outcomes);
  // Whether a failed save or delete waits for the next pass to be tried again.
  bool waitsForAPass() const { return !unsynced_.empty(); }

 private:
  std::map<Uuid, MacroRef> saved_;
  std::set<Uuid> unsynced_;
  std::set<Uuid> failing_;  // the macros whose latest save or delete reported failed
  std::map<Uuid, Timestamp> changedAt_;
  std::vector<Uuid> savedOrder_;
  std::uint64_t passes_ = 0;
  std::uint64_t reportedPass_ = 0;  // the pass whose failed saves are shown
};

}  // namespace brindlet
