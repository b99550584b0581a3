#pragma once
// What one change of the macro list did, by id: the macros it inserted, removed and changed,
// and those it moved (the fewest whose moving explains the new order). Undo names its steps
// from it and list models apply it row by row.
#include <QMetaType>

#include <vector>

#include "model/macro.h"

namespace brindlet {

struct MacroListDiff {
  std::vector<Uuid> inserted;  // in the new list's order
  std::vector<Uuid> removed;   // in the old list's order
  std::vector<Uuid> moved;     // in the new list's order
  std::vector<Uuid> changed;   // kept, with other contents; in the new list's order

  static MacroListDiff between(const std::vector<Macro>& old, const std::vector<Macro>& next);
  bool empty() const { return inserted.empty() && removed.empty() && moved.empty() && changed.empty(); }
  friend bool operator==(const MacroListDiff&, const MacroListDiff&) = default;
};

}  // namespace brindlet

Q_DECLARE_METATYPE(brindlet::MacroListDiff)
