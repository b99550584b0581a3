// A settings form with an editor of every kind, drawn by the snapshot machinery in the light and
// the dark appearance. The pictures land in BRINDLET_GALLERY_DIR when it is set (to look at
// them), otherwise in a temporary folder.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QImage>
#include <QVBoxLayout>

#include <cstdlib>
#include <optional>

#include "actions/sounds.h"
#include "catalogue/hotkey.h"
#include "gui/fields/param_form.h"
#include "gui/gui_application.h"
#include "gui/snapshot/snapshot.h"
#include "gui/theme/appearance.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

std::vector<ParamSpec> everyKind() {
  return {
      {.key = "sound", .label = "Sound", .kind = ParamKind::choice(Sounds::choices()), .defaultValue = Value("Glass")},
      {.key = "network", .label = "Network", .kind = ParamKind::device(DeviceKind::wifiNetwork)},
      {.key = "title", .label = "Title", .kind = ParamKind::text(), .placeholder = "A title", .help = "Shown on top"},
      {.key = "count", .label = "Times", .kind = ParamKind::number(), .defaultValue = Value(3)},
      {.key = "body", .label = "Message", .kind = ParamKind::multiline()},
      {.key = "script", .label = "Script", .kind = ParamKind::code()},
      {.key = "wait", .label = "Wait", .kind = ParamKind::boolean(), .defaultValue = Value(true)},
      {.key = "app", .label = "App", .kind = ParamKind::app()},
      {.key = "file", .label = "File", .kind = ParamKind::file()},
      {.key = "at", .label = "At", .kind = ParamKind::time(), .defaultValue = Value("07:30")},
      {.key = "days", .label = "On", .kind = ParamKind::weekdays(), .defaultValue = Value::list({2, 3, 4, 5, 6})},
      {.key = "keys", .label = "Shortcut", .kind = ParamKind::hotkey(),
       .defaultValue = Hotkey{49, 0x40000 | 0x80000, "\u2303\u2325Space"}.value()},
      {.key = "macro", .label = "Macro", .kind = ParamKind::macro()},
      {.key = "place", .label = "Place", .kind = ParamKind::coordinates(), .defaultValue = Value("51.5")},
      {.key = "name", .label = "Variable", .kind = ParamKind::variableName(), .placeholder = "name"},
      {.key = "account", .label = "Account", .kind = ParamKind::paymentAccount()},
  };
}

std::unique_ptr<QWidget> gallery() {
  auto view = std::make_unique<QWidget>();
  auto* column = new QVBoxLayout(view.get());
  column->setContentsMargins(20, 20, 20, 20);
  static Value::Dict params{{"title", Value("Hello {{trigger.name}}")}, {"script", Value("echo hi\nls ~")}};
  VariableOption name;
  name.token = "trigger.name";
  name.label = "Name";
  name.group = "Trigger";
  auto* form = new ParamForm(everyKind(), {[] { return params; }, [](const Value::Dict& written) { params = written; }},
                             {}, view.get());
  form->refresh({name});
  column->addWidget(form);
  column->addStretch(1);
  return view;
}

TEST(FieldsGallery, DrawsEveryKindLightAndDark) {
  testing::ensureGuiApplication();
  testing::TempDir temp;
  const char* wanted = std::getenv("BRINDLET_GALLERY_DIR");
  const std::filesystem::path folder = wanted != nullptr ? std::filesystem::path(wanted) : temp.path();
  const std::vector<Snapshot::Scene> scenes{{.name = "fields", .size = QSize(560, 900), .make = [](const auto&) {
                                               return gallery();
                                             }}};
  for (const bool dark : {false, true}) {
    const std::string path = (folder / (dark ? "fields-dark.png" : "fields-light.png")).string();
    std::optional<int> status;
    QEventLoop loop;
    ::testing::internal::CaptureStdout();
    const auto window = Snapshot::run({"fields", path}, scenes, dark, [&](int ended) {
      status = ended;
      loop.quit();
    });
    if (!status) loop.exec();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(QImage(QString::fromStdString(path)).size(), QSize(1120, 1800));
  }
  Theme::apply(Theme::Appearance::light);
}

}  // namespace
}  // namespace brindlet
