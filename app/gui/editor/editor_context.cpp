/*
 * Gives the editor's cards one consistent view of the macro being edited. `refresh` takes a
 * snapshot of the macro and derives its issues, run state, global names and scope from it; `cards`
 * bundles these for the card rules, and `face` turns the resulting facts into something to draw.
 * Edits bypass the snapshot and go through the binding, so `current_` stays as it was until the
 * next `refresh`.
 */
#include "gui/editor/editor_context.h"

#include "core/theme/theme_rules.h"

namespace brindlet {

EditorContext::EditorContext(AppModel& app, Binding<Macro> macro, ViewServices services)
    : app(app),
      editor(app.editor()),
      stepper(app.stepper()),
      questions(app.questions()),
      shortcuts(app.shortcuts()),
      globals(app.globals()),
      payments(app.payments()),
      macro(std::move(macro)),
      services(std::move(services)) {
  refresh();
}

void EditorContext::refresh() {
  // Comes first, as the issues, the run state and the scope below are worked out from this copy.
  current_ = macro.get();
  environment_.macroIssues = questions.issues(current_, &references_);
  environment_.lastRunSteps = app.lastRunSteps(current_.id);
  const auto& stepping = stepper.stepping();
  // Stepping may be under way in another macro; its paused step must not be marked in this one.
  environment_.pausedStep = stepping && stepping->macroID == current_.id ? stepping->pausedBefore : std::nullopt;
  globalNames_.clear();
  for (const auto& [name, value] : globals.values()) globalNames_.push_back(name);
  // Built last, from the new snapshot and the list of names just refilled.
  scope_.emplace(current_, app.registry(), globalNames_);
}

CardContext EditorContext::cards() const {
  // Several fields are pointers to data the app's models own, so the result is for use at once and
  // not for keeping. `apps` is null when the services offer no catalogue.
  return CardContext{.registry = app.registry(), .macros = app.macros(), .scope = scope(),
                     .environment = environment_, .hotkeyConflicts = shortcuts.conflicts(),
                     .hotkeysHeldByMacro = &shortcuts.heldByMacro(),
                     .appName = services.appName(),
                     .apps = services.apps != nullptr ? &services.apps->catalog() : nullptr, .accounts = &payments.accounts()};
}

void EditorContext::edit(const std::function<void(Macro&)>& change) const {
  // Starts from the binding and not from `current_`, which may be older: a change made since the
  // last refresh would otherwise be overwritten.
  Macro changed = macro.get();
  change(changed);
  macro.set(std::move(changed));
}

ParamForm* EditorContext::paramForm(const ParamFormRequest& request, QWidget* parent) const {
  auto* form = new ParamForm(request.specs, request.params, services, this, parent);
  form->refresh(request.variables, request.known);
  return form;
}

const std::vector<Macro>& EditorContext::macros() const { return app.macros(); }

std::string EditorContext::macroIcon(const Macro& macro) const { return Theme::style(macro, app.registry()).icon; }

const std::vector<PaymentAccount>& EditorContext::paymentAccounts() const { return app.payments().accounts(); }

CardFace EditorContext::face(const CardFacts& facts) const {
  QPixmap picture;
  if (facts.picture.kind != ItemPicture::Source::Kind::none && services.picture) {
    const QImage image = services.picture(facts.picture);
    if (!image.isNull()) {
      // Keyed by the image's cache key, which copies of one `QImage` share, so an image handed out
      // again reuses its pixmap. `try_emplace` adds an empty pixmap for a new key, and the
      // conversion runs only then.
      auto [kept, made] = pictures_.try_emplace(image.cacheKey());
      if (made) kept->second = QPixmap::fromImage(image);
      picture = kept->second;
    }
  }
  return CardFace{.icon = facts.icon, .tint = facts.tint, .title = facts.title, .kind = facts.kind,
                  .badge = facts.badge, .help = facts.help, .subtitle = facts.subtitle, .dimmed = facts.dimmed,
                  .issues = facts.issues, .note = facts.note, .isNext = facts.isNext,
                  .runStatus = facts.runStatus, .runError = facts.runError, .runNote = facts.runNote,
                  .dragID = facts.dragID, .picture = picture};
}

}  // namespace brindlet
