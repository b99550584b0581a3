// A settings form with an editor of every kind, drawn by the snapshot machinery in the light and
// the dark appearance (tests/gui/gallery_pictures.h says where the pictures land).
#include <gtest/gtest.h>

#include <QImage>
#include <QVBoxLayout>

#include "actions/sounds.h"
#include "catalogue/hotkey.h"
#include "gui/fields/param_form.h"
#include "gui/gallery_pictures.h"
#include "gui/gui_application.h"

namespace brindlet {
namespace {

// Builds a form with one setting per editor kind and has it drawn once for each appearance. The
// list of specs goes into a ParamForm whose values live in a dictionary that the form reads and
// writes through two callbacks, and one variable is offered so that the title's placeholder has
// something to match. The drawing helper calls the maker for the widget it draws. The test itself
// checks the size of the pictures and not their content, so how the editors look is left to
// whoever opens them.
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

std::unique_ptr<QWidget> fieldsGallery() {
  auto view = std::make_unique<QWidget>();
  auto* column = new QVBoxLayout(view.get());
  column->setContentsMargins(20, 20, 20, 20);
  // Static because the form's callbacks still use it after this function has returned; they
  // capture nothing, which only a variable of static lifetime allows.
  static Value::Dict params{{"title", Value("Hello {{trigger.name}}")}, {"script", Value("echo hi\nls ~")}};
  VariableOption name;
  name.token = "trigger.name";
  name.label = "Name";
  name.group = "Trigger";
  auto* form = new ParamForm(everyKind(), {[] { return params; }, [](const Value::Dict& written) { params = written; }},
                             {}, nullptr, view.get());
  form->refresh({name});
  column->addWidget(form);
  // The stretch takes the height the form leaves over, so the editors stay together at the top.
  column->addStretch(1);
  return view;
}

TEST(FieldsGallery, DrawsEveryKindLightAndDark) {
  testing::ensureGuiApplication();
  const std::vector<QImage> pictures = testing::drawLightAndDark(
      {.name = "fields", .size = QSize(560, 900), .make = [](const auto&) { return fieldsGallery(); }});
  // Pictures are drawn at two pixels per unit: 560 by 900 becomes 1120 by 1800.
  for (const QImage& picture : pictures) EXPECT_EQ(picture.size(), QSize(1120, 1800));
}

}  // namespace
}  // namespace brindlet
