#pragma once
// The first-run guide's state: the page shown, the answers, and the macro it added. It adds
// the macro through the application object, renames it as the person types, tries it, and
// ends the guide by writing "hasOnboarded" (and "showEditorTip" when it ends with a macro) and
// clearing the object's showOnboarding. A shortcut chosen to start the macro is tried out with
// the desktop while it is chosen, before the macro is made, so the page can say that the desktop
// or another app holds it. Each showing of the guide makes a new one.
#include <QObject>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/application/app_model.h"
#include "core/extras/onboarding_draft.h"
#include "stores/user_defaults.h"

namespace brindlet {

class OnboardingGuide final : public QObject {
  Q_OBJECT

 public:
  static constexpr std::string_view hasOnboardedKey = "hasOnboarded";
  static constexpr std::string_view showEditorTipKey = "showEditorTip";
  static constexpr int lastPage = 3;

  OnboardingGuide(AppModel& model, std::shared_ptr<UserDefaults> defaults, QObject* parent = nullptr);
  ~OnboardingGuide() override;

  int page() const { return page_; }
  const OnboardingDraft& draft() const { return draft_; }
  // Every change of the answers but the name (which the last page edits through setName).
  void setDraft(OnboardingDraft draft);
  const std::optional<Uuid>& macroID() const { return macroID_; }

  // What the shortcut page says of the shortcut chosen, as the editor says it of a macro's: the
  // sentence while the desktop or another app holds it; nothing otherwise.
  std::optional<std::string_view> shortcutProblem() const;

  // Whether the desktop or another app holds the shortcut of the macro the guide made, so that
  // its last page promises it nowhere.
  bool madeShortcutHeld() const;

  // The footer's right button: whether it may be pressed, and pressing it.
  bool canGoOn() const;
  void goOn();
  // "Back" (pages 1 and 2).
  void back();
  // "Skip the Guide": ends without a macro.
  void skip() { finish(false); }

  // The name field of the last page: renames the added macro as typed ("My First Macro" when blank).
  void setName(const std::string& name);
  // "Try It Now".
  void tryIt();

  // What the newest run of the added macro says beside "Try It Now".
  struct RunResult {
    enum class Kind { none, running, worked, failed };
    Kind kind = Kind::none;
    std::string text;
  };
  RunResult runResult() const;

 Q_SIGNALS:
  void changed();

 private:
  void create();
  // The chosen shortcut goes to the desktop to be tried out, or is taken back.
  void tryOutShortcut();
  void finish(bool openMacro);

  AppModel& model_;
  std::shared_ptr<UserDefaults> defaults_;
  int page_ = 0;
  OnboardingDraft draft_;
  std::optional<Uuid> macroID_;
  std::optional<Uuid> shortcutTriggerID_;  // the made macro's shortcut trigger
};

}  // namespace brindlet
