#include "gui/fields/model_field_services.h"

#include <QPointer>

namespace brindlet {

FieldServices modelFieldServices(AppModel& model, FileChooser* files) {
  const QPointer<AppModel> held(&model);
  return {.macros = [held] { return held ? held->macros() : std::vector<Macro>{}; },
          .macroStyle = [held](const Macro& macro) {
            return held ? Theme::style(macro, held->registry()) : Theme::Style{.icon = "", .tint = Theme::ThemeColor::gray};
          },
          .paymentAccounts = [held] { return held ? held->payments().accounts() : std::vector<PaymentAccount>{}; },
          .deviceNames = [held](DeviceKind kind, std::function<void(std::vector<std::string>)> answer) {
            if (held) held->lookups().findDevices(kind, std::move(answer));
          },
          .playSound = [held](const std::string& sound) {
            if (held) held->lookups().previewSound(sound);
          },
          .findLocation = [held](std::function<void(std::optional<std::string>)> answer) {
            if (held) held->lookups().findLocation(std::move(answer));
          },
          .files = files};
}

}  // namespace brindlet
