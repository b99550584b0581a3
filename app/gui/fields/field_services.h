#pragma once
// What the settings' editors ask of the application and the system: the macros and payment
// accounts to pick from, the devices present, a sound's preview, where the computer is, a file
// or folder to choose, and the app field, which is built apart. Each is optional: an editor whose
// service is missing offers nothing for it (an empty list, a button that does nothing, an empty
// place for the app field).
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/param_kind.h"
#include "core/binding.h"
#include "core/file_chooser.h"
#include "core/theme/theme_rules.h"
#include "model/macro.h"
#include "payments/payment_account.h"

namespace brindlet {

// An editor another part of the program builds, placed in a form: its widget and the step that
// shows its bound value again.
struct HostedField {
  QWidget* widget = nullptr;
  std::function<void()> refresh{};
};

struct FieldServices {
  std::function<std::vector<Macro>()> macros{};
  // The icon and tint a macro is listed with.
  std::function<Theme::Style(const Macro&)> macroStyle{};
  std::function<std::vector<PaymentAccount>()> paymentAccounts{};
  // The names of the devices of a kind present now; asked when a device menu opens. The answer
  // comes later, on the main thread.
  std::function<void(DeviceKind, std::function<void(std::vector<std::string>)>)> deviceNames{};
  // Plays a sound choice once as a preview; returns at once (the sound plays elsewhere).
  std::function<void(const std::string& sound)> playSound{};
  // One lookup of where the computer is: "52.37000, 4.89000", or nothing. The answer comes
  // later, on the main thread.
  std::function<void(std::function<void(std::optional<std::string>)>)> findLocation{};
  // Asks for a file or a folder; nothing asked without one.
  FileChooser* files = nullptr;
  // The app field over the desktop-file id, with the setting's placeholder.
  std::function<HostedField(Binding<QString> desktopID, const QString& placeholder, QWidget* parent)> appField{};
};

}  // namespace brindlet
