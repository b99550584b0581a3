/*
 * Walks a person through pages 0 to 3 and, on leaving page 2, turns the draft into one macro in
 * the application object. Until then the draft is the only state, and a chosen shortcut is merely
 * tried out; afterwards the stored macro id switches the guide to renaming, running and reporting
 * on that macro. Changes to runs and shortcut conflicts are passed on as changed(), so a view can
 * read everything again on one signal.
 */
#include "core/extras/onboarding_guide.h"

#include "base/brindlet_error.h"
#include "core/linux_wording.h"
#include "text/text.h"

namespace brindlet {

OnboardingGuide::OnboardingGuide(AppModel& model, std::shared_ptr<UserDefaults> defaults, QObject* parent)
    : QObject(parent), model_(model), defaults_(std::move(defaults)) {
  connect(&model_, &AppModel::runsChanged, this, &OnboardingGuide::changed);
  connect(&model_.shortcuts(), &Shortcuts::conflictsChanged, this, &OnboardingGuide::changed);
}

// Withdraws a trial shortcut that is still out when the guide is closed or skipped before a macro
// is made.
OnboardingGuide::~OnboardingGuide() { model_.shortcuts().tryOut(std::nullopt); }

void OnboardingGuide::setDraft(OnboardingDraft draft) {
  draft_ = std::move(draft);
  // The trial comes before the signal, so listeners that ask for shortcutProblem() find the new
  // choice already submitted.
  tryOutShortcut();
  Q_EMIT changed();
}

void OnboardingGuide::tryOutShortcut() {
  // Once the macro exists its own trigger owns the shortcut, so the trial is withdrawn instead of
  // renewed.
  const bool chosen = !macroID_ && draft_.start == OnboardingDraft::Start::hotkey;
  model_.shortcuts().tryOut(chosen ? Hotkey::fromValue(draft_.hotkey) : std::nullopt);
}

std::optional<std::string_view> OnboardingGuide::shortcutProblem() const {
  if (macroID_ || draft_.start != OnboardingDraft::Start::hotkey || !model_.shortcuts().triedOutRefused()) {
    return std::nullopt;
  }
  return LinuxWording::hotkeyConflict;
}

bool OnboardingGuide::madeShortcutHeld() const {
  return shortcutTriggerID_ && model_.shortcuts().conflicts().contains(*shortcutTriggerID_);
}

bool OnboardingGuide::canGoOn() const {
  switch (page_) {
    case 1:
      return draft_.actionIsComplete();
    case 2:
      return draft_.startIsComplete();
    default:
      return true;
  }
}

void OnboardingGuide::goOn() {
  if (!canGoOn()) return;
  // Page 2 has to be caught before the plain step forward, since leaving it makes the macro and
  // jumps to the last page.
  if (page_ == 2) return create();
  if (page_ >= lastPage) return finish(true);
  ++page_;
  Q_EMIT changed();
}

void OnboardingGuide::back() {
  // There is no way back from the last page; returning to page 2 would let goOn() add a second
  // macro.
  if (page_ != 1 && page_ != 2) return;
  --page_;
  Q_EMIT changed();
}

void OnboardingGuide::create() {
  // The macro's trigger takes the shortcut over.
  model_.shortcuts().tryOut(std::nullopt);
  Macro made = draft_.build();
  if (draft_.start == OnboardingDraft::Start::hotkey && !made.triggers.empty()) {
    // The id is read before the macro is moved into the model, and madeShortcutHeld() later looks
    // it up among the conflicts.
    shortcutTriggerID_ = made.triggers.front().id;
  }
  macroID_ = model_.add(std::move(made));
  page_ = lastPage;
  Q_EMIT changed();
}

void OnboardingGuide::setName(const std::string& name) {
  draft_.name = name;
  if (macroID_) {
    const bool blank = text::trimmedSpacesAndTabs(name).empty();
    // A name that isn't blank is stored with its outer spaces, unlike in build(), which trims it.
    model_.update(*macroID_, [&](Macro& macro) { macro.name = blank ? "My First Macro" : name; });
  }
  Q_EMIT changed();
}

void OnboardingGuide::tryIt() {
  if (macroID_) model_.run(*macroID_);
}

OnboardingGuide::RunResult OnboardingGuide::runResult() const {
  if (!macroID_) return {};
  const auto run = model_.lastRun(*macroID_);
  if (!run) return {};
  switch (run->status) {
    case RunStatus::running:
      return {RunResult::Kind::running, "Running\u2026"};
    case RunStatus::success:
      return {RunResult::Kind::worked, "It worked"};
    default:
      return {RunResult::Kind::failed, run->error.value_or("It didn't work")};
  }
}

void OnboardingGuide::finish(bool openMacro) {
  // A settings file that can't be written leaves the guide to open again at the next start.
  try {
    if (openMacro && macroID_) {
      model_.editor().setSelection(SidebarItem{.kind = SidebarItem::Kind::macro, .macro = *macroID_});
      defaults_->set(showEditorTipKey, Value(true));
    }
    // Written last, so a failure in an earlier write also leaves this key unset.
    defaults_->set(hasOnboardedKey, Value(true));
  } catch (const BrindletError&) {
  }
  // Stands outside the try, so the guide closes even when the settings couldn't be saved.
  model_.session().setShowOnboarding(false);
}

}  // namespace brindlet
