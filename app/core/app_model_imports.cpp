// Macros that come in from outside: a file someone shared, chosen and handed to the offers, and
// the accepted offers added or put in place of the macro they change. Also the way out:
// exporting one macro as an exchange file.
#include <algorithm>

#include "base/atomic_file.h"
#include "core/app_model.h"
#include "exchange/macro_exchange.h"
#include "logic/quoted.h"

namespace brindlet {

void AppModel::chooseFileToImport() {
  if (!fileChooser_) return;
  if (auto file = fileChooser_->fileToImport("Choose a macro someone shared with you")) offers_.offerImport(*file);
}

std::string AppModel::unusedName(const std::string& name) const {
  const auto taken = [this](const std::string& candidate) {
    return std::any_of(macros_.begin(), macros_.end(), [&](const Macro& macro) { return macro.name == candidate; });
  };
  std::string candidate = name;
  for (int counter = 2; taken(candidate); ++counter) candidate = name + " " + std::to_string(counter);
  return candidate;
}

Uuid AppModel::add(Macro macro) {
  macro.name = unusedName(macro.name);
  const Uuid id = macro.id;
  std::vector<Macro> macros = macros_;
  macros.push_back(std::move(macro));
  setMacros(std::move(macros));
  return id;
}

void AppModel::replace(const Uuid& id, const Macro& accepted) {
  const auto existing =
      std::find_if(macros_.begin(), macros_.end(), [&](const Macro& macro) { return macro.id == id; });
  if (existing == macros_.end()) return;
  std::vector<Macro> macros = macros_;
  macros[static_cast<std::size_t>(existing - macros_.begin())] = MacroExchange::replacing(*existing, accepted);
  setMacros(std::move(macros));
}

void AppModel::exportMacro(const Macro& macro) {
  if (!fileChooser_) return;
  const std::string suggested =
      (macro.name.empty() ? std::string("Macro") : macro.name) + "." + std::string(MacroExchange::fileExtension);
  const auto place = fileChooser_->placeToExport(suggested);
  if (!place) return;
  try {
    AtomicFile::write(*place, MacroExchange::exportMacro(macro));
  } catch (const BrindletError& error) {
    addLoadError("Couldn't export " + quoted(macro.name) + ": " + error.description());
  }
}

void AppModel::showEditor() { Q_EMIT editorRequested(); }

}  // namespace brindlet
