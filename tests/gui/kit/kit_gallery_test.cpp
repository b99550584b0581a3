// The kit's pieces side by side, drawn by the snapshot machinery in the light and the dark
// appearance. The pictures land in BRINDLET_GALLERY_DIR when it is set (to look at them),
// otherwise in a temporary folder.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

#include <cstdlib>
#include <optional>

#include "builtins/standard_registry.h"
#include "gui/gallery_pictures.h"
#include "gui/gui_application.h"
#include "gui/fields/variable_text_field.h"
#include "gui/kit/card_shell.h"
#include "gui/kit/icon_badge.h"
#include "gui/kit/item_picker.h"
#include "gui/kit/section_block.h"
#include "gui/kit/style_picker.h"
#include "gui/snapshot/snapshot.h"
#include "gui/theme/appearance.h"
#include "support/temp_dir.h"

namespace brindlet {
namespace {

// Builds one window of kit widgets from fixed sample data and checks the size and brightness of
// the pictures taken of it. The test passes kitGallery to the drawing helper as a callback;
// kitGallery fills a left column with cards, badges and a style picker, and a right one with an
// item picker and the pill fields. The registry is built on first use and then shared, since both
// the style picker and the item list read it. The editable samples live in static variables, which
// the widgets' getters and setters reach without a capture.
const Registry& registry() {
  static const Registry built = Builtins::standardRegistry();
  return built;
}

VariableOption variable(const std::string& token, const std::string& label, VariableOption::Kind kind) {
  VariableOption made;
  made.token = token;
  made.label = label;
  made.group = "Values";
  made.kind = kind;
  return made;
}

// Two pill fields: one line with a pill of each kind and one it doesn't know, and a monospaced
// one of three lines.
QWidget* pillFields(QWidget* parent) {
  // Static, because the field keeps reading and writing the text through its two lambdas after
  // this function has returned; a plain local would be gone by then. A further call starts from
  // whatever text the last one left.
  static QString line = QStringLiteral(
      "Hello {{trigger.name}}, {{input.who}} {{local.count}} {{step1.text}} {{global.total}} {{now.date}} "
      "{{gone.value}}");
  static QString script = QStringLiteral("echo {{step1.text}}\nls ~");
  // One option for each kind of token in the line above. The token gone.value has no entry here,
  // which makes it the pill the field doesn't know.
  const std::vector<VariableOption> variables{
      variable("trigger.name", "Name", VariableOption::Kind::trigger),
      variable("input.who", "Who", VariableOption::Kind::input),
      variable("local.count", "count", VariableOption::Kind::local),
      variable("step1.text", "Step 1 › Text", VariableOption::Kind::step),
      variable("global.total", "total", VariableOption::Kind::global),
      variable("now.date", "Date", VariableOption::Kind::builtin)};
  auto* box = new QWidget(parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  auto* one = new VariableTextField({[] { return line; }, [](const QString& text) { line = text; }},
                                    {.placeholder = QStringLiteral("Message"), .singleLine = true}, box);
  one->refresh(variables);
  column->addWidget(one);
  auto* code = new VariableTextField({[] { return script; }, [](const QString& text) { script = text; }},
                                     {.placeholder = QStringLiteral("Script"), .monospaced = true, .minimumLines = 3},
                                     box);
  code->refresh(variables);
  column->addWidget(code);
  return box;
}

// The caller owns the returned widget, and the rest goes with it through Qt's parents. The two
// column layouts start without a parent and get one only when the row takes them in.
std::unique_ptr<QWidget> kitGallery() {
  auto view = std::make_unique<QWidget>();
  auto* row = new QHBoxLayout(view.get());
  row->setContentsMargins(20, 20, 20, 20);
  row->setSpacing(20);
  auto* left = new QVBoxLayout();
  auto* section = new SectionBlock("Do", "The steps run in order.", Theme::ThemeColor::blue, view.get());
  auto* closed = new CardShell(section);
  // This card is never expanded, so it shows how a closed one carries a badge and two issues at
  // once.
  closed->setFace({.icon = "terminal", .tint = Theme::ThemeColor::indigo, .title = "Run Shell Script", .kind = "Shell",
                   .badge = "sh", .subtitle = "echo hello", .issues = {"The script is empty", "No shell"},
                   .dragID = "1"});
  section->content()->addWidget(closed);
  auto* open = new CardShell(section);
  // The expanded counterpart: a failed run with its error, the next mark and a note together on
  // one face.
  open->setFace({.icon = "hourglass", .tint = Theme::ThemeColor::orange, .title = "Wait", .help = "Waits a while.",
                 .subtitle = "5 seconds", .note = "off", .isNext = true, .runStatus = RunStatus::failed,
                 .runError = "Cancelled by the person", .dragID = "2"});
  open->setExpanded(true);
  open->setContent(new QLabel(QStringLiteral("The step's settings go here.")));
  section->content()->addWidget(open);
  auto* done = new CardShell(section);
  done->setFace({.icon = "bell.badge", .tint = Theme::ThemeColor::pink, .title = "Show Notification",
                 .subtitle = "Backup finished", .dimmed = true, .runStatus = RunStatus::success});
  section->content()->addWidget(done);
  // The item source and the pick handler are left empty, as the button is only drawn here and
  // never clicked.
  section->content()->addWidget(new AddButton("Add Step", {}, {}, section), 0, Qt::AlignLeft);
  left->addWidget(section);
  auto* badges = new QHBoxLayout();
  for (const auto& entry : Theme::palette()) {
    badges->addWidget(new IconBadge("bolt.fill", entry.color, 26, view.get()));
  }
  // A name made up to match no symbol, so the badge's look without a known icon is in the picture
  // too.
  badges->addWidget(new IconBadge("no.such.symbol", Theme::ThemeColor::gray, 26, view.get()));
  left->addLayout(badges);
  // Static for the same reason as the pill texts; the lambda called on the spot sets colour and
  // icon once, on the first call.
  static Macro macro = [] {
    Macro styled;
    styled.color = "teal";
    styled.icon = "leaf.fill";
    return styled;
  }();
  left->addWidget(new MacroStylePicker({[] { return macro; }, [](const Macro& changed) { macro = changed; }}, registry(),
                                       view.get()));
  left->addStretch(1);
  row->addLayout(left, 1);
  std::vector<PickerItem> items;
  for (const auto& action : registry().actions()) {
    // Filled by position, so the order must stay that of PickerItem's fields: several neighbours
    // are strings, and two swapped ones would still compile.
    items.push_back({action.descriptor.type, action.descriptor.name, action.descriptor.summary, action.descriptor.icon,
                     action.descriptor.category, Theme::tint(action.descriptor.category)});
  }
  auto* right = new QVBoxLayout();
  right->addWidget(new ItemPicker(items, {}, view.get()));
  right->addSpacing(20);
  right->addWidget(pillFields(view.get()));
  right->addStretch(1);
  row->addLayout(right);
  return view;
}

TEST(KitGallery, DrawsLightAndDark) {
  testing::ensureGuiApplication();
  // Set before anything is built, so that no fade is caught halfway in a picture.
  Theme::setReduceMotion(true);
  const std::vector<QImage> pictures = testing::drawLightAndDark(
      {.name = "kit", .size = QSize(820, 900), .make = [](const auto&) { return kitGallery(); }});
  // Pictures have two pixels to each unit of the view: 820 by 900 becomes 1640 by 1800.
  for (const QImage& picture : pictures) EXPECT_EQ(picture.size(), QSize(1640, 1800));
  // The open card's own background follows the appearance.
  const QPoint inCard(2 * 400, 2 * 205);
  // The point is pixel (800, 410), at (400, 205) in the view. It must stay on the open card's bare
  // ground, so changing what stands above that card may mean moving it. Grey runs from 0 to 255,
  // and the wide gap between 80 and 200 lets the shades change a little.
  EXPECT_GT(qGray(pictures[0].pixel(inCard)), 200);
  EXPECT_LT(qGray(pictures[1].pixel(inCard)), 80);
}

}  // namespace
}  // namespace brindlet
