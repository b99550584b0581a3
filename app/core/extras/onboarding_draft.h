#pragma once
// The first-run guide's answers: what the first macro does and what starts it, with the texts
// each choice needs. The draft says whether the chosen action has what it needs, reads the
// finished macro as one sentence, and builds it (a new macro with new ids at every call).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/macro.h"

namespace brindlet {

struct OnboardingDraft {
  enum class Action { notify, speak, openApp };
  enum class Start { menuBar, hotkey, time, appOpens };

  // How the guide offers a choice.
  struct Choice {
    std::string_view raw;
    std::string_view title;
    std::string_view icon;
  };
  static const Choice& choice(Action action);
  static const Choice& choice(Start start);
  static std::optional<Action> actionFromRaw(std::string_view raw);
  static std::optional<Start> startFromRaw(std::string_view raw);
  static const std::vector<Action>& allActions();
  static const std::vector<Start>& allStarts();

  Action action = Action::notify;
  std::string message = defaultMessage();
  std::string spoken = "Hello! Your first macro works.";
  std::string app{};  // the app to open: its id
  Start start = Start::menuBar;
  Value hotkey{};     // as the shortcut field records it
  std::string time = "09:00";
  std::string triggerApp{};
  std::string name = "My First Macro";

  friend bool operator==(const OnboardingDraft&, const OnboardingDraft&) = default;

  static std::string defaultMessage();

  // The notification's or the spoken text isn't blank (spaces and tabs), or an app is chosen.
  bool actionIsComplete() const;
  // Whether the chosen start has what it needs: a recorded shortcut, a chosen app.
  bool startIsComplete() const;
  // "<when>, <what>." with app names from `appName`. A shortcut the desktop or another app holds
  // (`shortcutHeld`) is promised nowhere: the macro starts from the tray's menu, and a second
  // sentence says the shortcut is used elsewhere and where to pick another.
  std::string sentence(const std::function<std::string(const std::string&)>& appName, bool shortcutHeld = false) const;
  Macro build() const;
};

}  // namespace brindlet
