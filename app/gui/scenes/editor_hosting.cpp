#include "gui/scenes/editor_hosting.h"

#include <utility>

#include "core/app_model.h"
#include "core/snooze.h"
#include "gui/fields/app_field.h"
#include "gui/fields/model_field_services.h"
#include "gui/fields/param_form.h"
#include "gui/settings/permission_banner.h"
#include "root/linux_system_services.h"

namespace brindlet {

namespace {

AppCatalog linuxCatalog() {
  Composition::AppPorts ports = Composition::linuxAppPorts();
  return AppCatalog(std::move(ports.installed), std::move(ports.running));
}

}  // namespace

EditorHosting::EditorHosting(AppModel& model)
    : model_(model), catalog_(linuxCatalog()), images_(catalog_) {}

EditorSeams EditorHosting::seams() {
  return {
      .paramForm =
          [this](const ParamFormRequest& request, QWidget* parent) -> Hosted<ParamFormRequest> {
            FieldServices services = modelFieldServices(model_, model_.fileChooser().get());
            services.appField = [this](Binding<QString> app, const QString& placeholder, QWidget* parent) {
              auto* field = new AppField(images_, std::move(app), placeholder, parent);
              return HostedField{.widget = field, .refresh = [field] { field->refresh(); }};
            };
            auto* form = new ParamForm(request.specs, request.params, std::move(services), parent);
            form->refresh(request.variables, request.known);
            return {.widget = form,
                    .refresh = [form](const ParamFormRequest& now) { form->refresh(now.variables, now.known); }};
          },
      .permissionBanner =
          [this](const Macro& macro, QWidget* parent) -> Hosted<Macro> {
            auto* banner = new PermissionBanner(model_, parent);
            banner->setMacro(macro);
            return {.widget = banner, .refresh = [banner](const Macro& now) { banner->setMacro(now); }};
          },
      .editorTip = {},
      .describeSnooze = [](Timestamp until, Timestamp now) { return Snooze::describe(until, now, TimeZone::current()); },
      .appName = [this](std::string_view id) { return catalog_.name(id); },
  };
}

}  // namespace brindlet
