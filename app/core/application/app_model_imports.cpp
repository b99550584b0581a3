// Macros that come in from outside: a file someone shared, chosen and handed to the offers, and
// the accepted offers added or put in place of the macro they change. Also the way out:
// exporting one macro as an exchange file, written by the saver.
#include <QPointer>

#include <algorithm>

#include "base/atomic_file.h"
#include "core/application/app_model_kept.h"
#include "exchange/macro_exchange.h"
#include "logic/quoted.h"

namespace brindlet {

void AppModel::chooseFileToImport() {
  if (!fileChooser_) return;
  fileChooser_->fileToImport("Choose a macro someone shared with you",
                             [self = QPointer<AppModel>(this)](std::optional<std::filesystem::path> file) {
                               if (self && file) self->offers_.offerImport(*file);
                             });
}

std::string AppModel::Kept::unusedName(const std::vector<Macro>& macros, const std::string& name) {
  const auto taken = [&macros](const std::string& candidate) {
    return std::any_of(macros.begin(), macros.end(), [&](const Macro& macro) { return macro.name == candidate; });
  };
  std::string candidate = name;
  for (int counter = 2; taken(candidate); ++counter) candidate = name + " " + std::to_string(counter);
  return candidate;
}

Uuid AppModel::add(Macro macro) {
  macro.name = Kept::unusedName(macros_, macro.name);
  const Uuid id = macro.id;
  std::vector<Macro> macros = macros_;
  macros.push_back(std::move(macro));
  setMacros(std::move(macros));
  return id;
}

void AppModel::replace(const Uuid& id, const Macro& accepted) {
  const auto existing = Kept::find(macros_, id);
  if (existing == macros_.end()) return;
  setMacro(MacroExchange::replacing(*existing, accepted));
}

// The exchange file is written by the saver, away from the main thread; a failure comes back
// here to be shown.
void AppModel::exportMacro(const Macro& macro) {
  if (!fileChooser_) return;
  const std::string suggested =
      (macro.name.empty() ? std::string("Macro") : macro.name) + "." + std::string(MacroExchange::fileExtension);
  fileChooser_->placeToExport(
      suggested, [self = QPointer<AppModel>(this), name = macro.name,
                  text = MacroExchange::exportMacro(macro)](std::optional<std::filesystem::path> place) {
        if (!self || !place) return;
        self->services_.engine.saver->save(
            *place, text, [self, main = self->main_, name](const std::optional<std::string>& failure) {
              if (!failure) return;
              asio::post(main, [self, sentence = "Couldn't export " + quoted(name) + ": " + *failure] {
                if (self) self->session_.addLoadError(sentence);
              });
            });
      });
}

void AppModel::showEditor() { Q_EMIT editorRequested(); }

}  // namespace brindlet
