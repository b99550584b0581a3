#pragma once
// The macro list as the topic objects read it: the list as it is at each call, and its change
// signals. The application object owns the list and says what each assignment changed; a test
// hands a topic a list of its own.
#include <QObject>

#include <vector>

#include "core/application/feeds/macro_list_diff.h"
#include "model/macro.h"

namespace brindlet {

class MacroSource final : public QObject {
  Q_OBJECT

 public:
  explicit MacroSource(const std::vector<Macro>& macros, QObject* parent = nullptr);

  const std::vector<Macro>& macros() const { return macros_; }

 Q_SIGNALS:
  // What an assignment of the list changed, with `macros` already the new list; emitted before
  // macrosChanged, which follows every assignment, one that changed nothing too.
  void listChanged(const brindlet::MacroListDiff& diff);
  void macrosChanged();

 private:
  const std::vector<Macro>& macros_;
};

}  // namespace brindlet
