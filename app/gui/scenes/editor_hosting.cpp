/*
 * Supplies the editor and the first-run guide with fields, banners and lookups bound to the
 * application's model, settings and app catalogue. Both get a set of callbacks, and a widget is
 * made only when its callback runs, under the parent passed to it. Where the content can change,
 * the widget comes with a refresh function that updates it in place. Many callbacks hold a plain
 * pointer to this object, so it must outlive their use.
 */
#include "gui/scenes/editor_hosting.h"

#include <utility>

#include "base/brindlet_error.h"
#include "core/app_model.h"
#include "core/snooze.h"
#include "core/extras/onboarding_guide.h"
#include "gui/extras/editor_tip.h"
#include "gui/fields/app_field.h"
#include "gui/fields/hotkey_field.h"
#include "gui/fields/item_image.h"
#include "gui/fields/time_field.h"
#include "gui/fields/model_field_services.h"
#include "gui/fields/param_form.h"
#include "gui/settings/permission_banner.h"
#include "root/linux_system_services.h"
#include "stores/user_defaults.h"

namespace brindlet {

namespace {

// The same text as a QString, for the fields that edit one.
Binding<QString> asQString(Binding<std::string> text) {
  // Each closure keeps its own copy of the binding, so the result doesn't depend on the argument's
  // lifetime.
  return Binding<QString>([text] { return QString::fromStdString(text.get()); },
                          [text](const QString& value) { text.set(value.toStdString()); });
}

AppCatalog linuxCatalog() {
  Composition::AppPorts ports = Composition::linuxAppPorts();
  return AppCatalog(std::move(ports.installed), std::move(ports.running));
}

}  // namespace

// The images are built on the catalogue, so the class must declare catalog_ before images_:
// members are initialised in declaration order, whatever the order here.
EditorHosting::EditorHosting(AppModel& model, std::shared_ptr<UserDefaults> defaults, SiteIcons* sites)
    : model_(model), defaults_(std::move(defaults)), catalog_(linuxCatalog()), images_(catalog_), sites_(sites) {}

Summary::AppName EditorHosting::appName() {
  return [this](std::string_view id) { return catalog_.name(id); };
}

EditorSeams EditorHosting::seams() {
  return {
      .paramForm =
          [this](const ParamFormRequest& request, QWidget* parent) -> Hosted<ParamFormRequest> {
            FieldServices services = modelFieldServices(model_, model_.fileChooser().get());
            // Replaces the model's app field, so that the form's app fields draw on the same
            // images as the guide's.
            services.appField = [this](Binding<QString> app, const QString& placeholder, QWidget* parent) {
              AppField* field = appField(std::move(app), placeholder, parent);
              return HostedField{.widget = field, .refresh = [field] { field->refresh(); }};
            };
            // Specs and params are read only here. The refresh below passes on just the variables
            // and known values, so different specs need a new form.
            auto* form = new ParamForm(request.specs, request.params, std::move(services), parent);
            form->refresh(request.variables, request.known);
            return {.widget = form,
                    .refresh = [form](const ParamFormRequest& now) { form->refresh(now.variables, now.known); }};
          },
      .permissionBanner =
          [this](const Macro& macro, QWidget* parent) -> Hosted<Macro> {
            auto* banner = new PermissionBanner(model_.permissions(), parent);
            banner->setMacro(macro);
            return {.widget = banner, .refresh = [banner](const Macro& now) { banner->setMacro(now); }};
          },
      .editorTip =
          [this](QWidget* parent) -> QWidget* {
            // The binding shares ownership of the settings instead of going through this object,
            // so they stay alive as long as the tip can read or write them.
            const std::shared_ptr<UserDefaults> defaults = defaults_;
            const std::string key(OnboardingGuide::showEditorTipKey);
            auto* tip = new EditorTip(Binding<bool>([defaults, key] { return defaults->boolValue(key); },
                                                    [defaults, key](bool shown) {
                                                      // Unwritable settings keep the tip for the next time.
                                                      try {
                                                        defaults->set(key, Value(shown));
                                                      } catch (const BrindletError&) {
                                                      }
                                                    }),
                                      parent);
            // The tip follows the setting: the guide turns it on after it selects its macro, and
            // closing one tip hides every other.
            QObject::connect(&model_, &AppModel::defaultChanged, tip, [tip, key](const std::string& changed) {
              // The tip is the connection's context object, so Qt drops the connection when the
              // tip is destroyed and this pointer is never used after that.
              if (changed == key) tip->refresh();
            });
            // The signal reports only later changes, so the setting's present value is applied
            // here.
            tip->refresh();
            return tip;
          },
      .describeSnooze = [](Timestamp until, Timestamp now) { return Snooze::describe(until, now, TimeZone::current()); },
      .appName = appName(),
      .apps = &catalog_,
      .picture = [this](const ItemPicture::Source& source) { return ItemImage::of(source, images_, sites_); },
      .sites = sites_,
  };
}

OnboardingFields EditorHosting::onboardingFields() {
  return {.hotkey = [](Binding<Value> shortcut, QWidget* parent) -> QWidget* {
            return new HotkeyField(std::move(shortcut), parent);
          },
          .time = [](Binding<std::string> time, QWidget* parent) -> QWidget* {
            // The time field edits a QString while the guide keeps a std::string, so the adapter
            // converts on each read and write.
            return new TimeField(asQString(std::move(time)), parent);
          },
          .app = [this](Binding<std::string> app, QWidget* parent) -> QWidget* {
            return appField(asQString(std::move(app)), {}, parent);
          },
          .appName = [this](const std::string& id) { return catalog_.name(id); }};
}

AppField* EditorHosting::appField(Binding<QString> app, const QString& placeholder, QWidget* parent) {
  return new AppField(images_, std::move(app), placeholder, parent);
}

}  // namespace brindlet
