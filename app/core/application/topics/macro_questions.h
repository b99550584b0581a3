#pragma once
// What the editor asks about a macro beside its runs: the warnings of its parts, the values its
// triggers bring, the trigger values last used to test it and those of its last real event, the
// folder names to move it to; and whether the details sections of trigger cards and step forms
// are open ("showStepDetails"), the one property, with its change signal.
//
// It lives on the main thread, beside the application object that owns it, and reads the
// object's macro list and catalogue as they are now; what every macro's answer needs of the
// whole list (the macros' ids) is gathered once per change of the list's ids (listChanged).
#include <QObject>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/application/feeds/macro_source.h"
#include "root/application_services.h"
#include "stores/last_events.h"

namespace brindlet {

namespace Lint {
class ReferenceMemory;
}

class MacroQuestions final : public QObject {
  Q_OBJECT

 public:
  // `problem` tells the session's problems a sentence (a setting that couldn't be saved).
  MacroQuestions(const ApplicationServices& services, const MacroSource& macros,
                 const Registry& registry, std::function<void(std::string)> problem, QObject* parent = nullptr);

  // The distinct folder names, ignoring case in the person's locale.
  std::vector<std::string> folders() const;
  // The trigger values last used to test the macro; empty when none are stored.
  std::map<std::string, std::string> testValues(const Uuid& macroID) const;
  // The trigger values of the macro's last real event, when one was recorded.
  std::optional<LastEvents::Event> lastEvent(const Uuid& macroID) const;
  // The warnings of each trigger, condition and step; with the memory of the macro's last lint,
  // reading again only the settings' texts that changed since.
  std::map<Uuid, std::vector<std::string>> issues(const Macro& macro, Lint::ReferenceMemory* memory = nullptr) const;
  // The values the macro's triggers bring, each key once.
  std::vector<OutputSpec> triggerOutputs(const Macro& macro) const;
  bool showStepDetails() const;
  void setShowStepDetails(bool shown);

 Q_SIGNALS:
  void showStepDetailsChanged();

 private:
  // The list changed so.
  void listChanged(const MacroListDiff& diff);

  const ApplicationServices& services_;
  const MacroSource& macros_;
  const Registry& registry_;
  std::function<void(std::string)> problem_;
  mutable std::optional<std::set<std::string>> ids_;  // the macros' ids, gathered when first asked
  mutable std::optional<bool> showStepDetails_;  // read from the settings once
};

}  // namespace brindlet
