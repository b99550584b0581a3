#pragma once
// What every part of one macro's editor shares: the application object and the topics the
// editor reads, the macro's binding,
// the views' services, and what the editor worked out at its last refresh (the macro as it is now,
// its scope and the values it hands down to the cards). It is also what the settings forms' pickers
// list: the application object's macros and payment accounts.
#include <QPixmap>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "authoring/reference_memory.h"
#include "core/application/app_model.h"
#include "core/editor/card_facts.h"
#include "core/theme/editor_environment.h"
#include "logic/scope.h"
#include "gui/fields/field_choices.h"
#include "gui/fields/param_form.h"
#include "gui/fields/view_services.h"
#include "gui/kit/card_face.h"

namespace brindlet {

// What a settings form is made from, and refreshed with after every change of the macro.
struct ParamFormRequest {
  std::vector<ParamSpec> specs;
  Binding<Value::Dict> params;
  std::vector<VariableOption> variables;
  std::map<std::string, std::vector<Choice>> known;
};

class EditorContext final : public FieldChoices {
 public:
  EditorContext(AppModel& app, Binding<Macro> macro, ViewServices services);

  AppModel& app;
  // The application's topics the editor reads and changes.
  EditorState& editor;
  Stepper& stepper;
  MacroQuestions& questions;
  Shortcuts& shortcuts;
  GlobalVariables& globals;
  PaymentAccounts& payments;
  const Binding<Macro> macro;
  const ViewServices services;

  // Reads the macro and the application object again; the cards then read what changed.
  void refresh();
  // Counts the changes of what the cards read besides their own items, their places' scope,
  // issues and last run: the catalogue, other macros, globals, pictures, shortcuts, stepping.
  // A card whose own inputs are as they were shows the same while this count stays.
  std::uint64_t revision() const { return revision_; }
  void othersChanged() { ++revision_; }
  const Macro& current() const { return current_; }
  const EditorEnvironment& environment() const { return environment_; }
  const std::vector<std::string>& globalNames() const { return globalNames_; }
  // What each place of the macro may reference, worked out once per refresh for every card.
  const Scope::Places& scope() const { return *scope_; }
  CardContext cards() const;
  // A card's header as the kit's shell draws it, with the picture the rules chose.
  CardFace face(const CardFacts& facts) const;

  // Takes the macro from the binding, changes it and writes it back whole.
  void edit(const std::function<void(Macro&)>& change) const;

  // The settings form of a trigger, condition or step, showing the request's settings.
  ParamForm* paramForm(const ParamFormRequest& request, QWidget* parent) const;

  const std::vector<Macro>& macros() const override;
  std::string macroIcon(const Macro& macro) const override;
  const std::vector<PaymentAccount>& paymentAccounts() const override;

 private:
  Macro current_;
  EditorEnvironment environment_;
  std::vector<std::string> globalNames_;
  std::optional<Scope::Places> scope_;
  Lint::ReferenceMemory references_;  // of the macro's last lint
  std::uint64_t revision_ = 0;
  // Each picture converted once, by its image's key, so an unchanged face compares equal.
  mutable std::map<qint64, QPixmap> pictures_;
};

}  // namespace brindlet
