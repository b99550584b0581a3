#pragma once
// What the application object keeps for itself beside what it publishes: what is on disk and
// how its saves end, the undo bookkeeping, the links and files waiting for their handlers, and
// one settings value read once. Only the object's own files include it.
#include <QPointer>
#include <QTimer>
#include <QUndoStack>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/app_model.h"
#include "core/external_events.h"
#include "core/save_outcomes.h"
#include "monitors/system_monitors.h"

namespace brindlet {

struct AppModel::Kept {
  QPointer<QUndoStack> undoStack;
  bool isRestoring = false;
  Timestamp lastUndoPoint = Timestamp::min();
  std::optional<Uuid> lastChangedMacro;
  ExternalEvents external;

  std::map<Uuid, MacroRef> saved;  // shared with the engine
  // How the macro files' saves end, heard back from the saver.
  std::shared_ptr<SaveOutcomes> saveOutcomes;
  std::uint64_t syncPasses = 0;
  std::uint64_t reportedPass = 0;  // the pass whose failed saves loadErrors shows
  std::vector<Uuid> savedOrder;
  SystemMonitors::Needs lastNeeds;
  QTimer syncSoon;
};

}  // namespace brindlet
