/*
 * Gathers one `FieldServices` from two sources: functions that read the application object through
 * a QPointer, and members copied from the views' services, so `services` itself needn't outlive
 * the call.
 */
#include "gui/fields/model_field_services.h"

#include <QPointer>

#include "gui/fields/app_field.h"

namespace brindlet {

FieldServices modelFieldServices(AppModel& model, const ViewServices& services) {
  const QPointer<AppModel> held(&model);
  FieldServices fields{
      .macros = [held] { return held ? held->macros() : std::vector<Macro>{}; },
      .macroStyle = [held](const Macro& macro) {
        return held ? Theme::style(macro, held->registry()) : Theme::Style{.icon = "", .tint = Theme::ThemeColor::gray};
      },
      .paymentAccounts = [held] { return held ? held->payments().accounts() : std::vector<PaymentAccount>{}; },
      .deviceNames = services.deviceNames,
      .playSound = services.playSound,
      .findLocation = services.findLocation,
      .files = services.files,
      .appField = {}};
  // Without apps `appField` stays empty, so test it before calling. The apps must outlive the
  // function made here, and a field's refresh must not run after its widget is gone.
  if (AppImages* apps = services.apps) {
    fields.appField = [apps](Binding<QString> app, const QString& placeholder, QWidget* parent) {
      auto* field = new AppField(*apps, std::move(app), placeholder, parent);
      return HostedField{.widget = field, .refresh = [field] { field->refresh(); }};
    };
  }
  return fields;
}

}  // namespace brindlet
