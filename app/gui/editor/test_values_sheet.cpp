/*
 * Builds a dialog of line edits, one row for each trigger output, around a single map of values
 * held by output key. Typing writes into the map, while the buttons that fill in values change the
 * map first and then copy it to the fields through showValues. Dry Run and Run both pass the map
 * through TestValues::sent to the app and then accept the dialog, which deletes itself once
 * closed.
 */
#include "gui/editor/test_values_sheet.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "base/relative_time.h"
#include "core/application/app_model.h"
#include "gui/kit/divider.h"
#include "gui/kit/layouts.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/text_font.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {
constexpr int sheetWidth = 560;
constexpr int fieldsHeight = 340;
constexpr double titleScale = 1.4;
}  // namespace

// The outputs are worked out from macro_ because the parameter has been moved from by then, so
// macro_ has to stay declared before outputs_ in the class.
TestValuesSheet::TestValuesSheet(AppModel& app, Macro macro, QWidget* parent)
    : QDialog(parent), app_(app), macro_(std::move(macro)), outputs_(app.questions().triggerOutputs(macro_)) {
  setObjectName(QStringLiteral("testValues"));
  setWindowTitle(QStringLiteral("Run with Test Values"));
  setWindowModality(Qt::WindowModal);
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedWidth(sheetWidth);
  // The map is settled before any field exists; the fields stay blank until showValues copies it
  // over at the end of this constructor.
  values_ = TestValues::initial(outputs_, app_.questions().testValues(macro_.id));

  auto* column = Kit::column(this, 0);
  auto* heading = new QVBoxLayout();
  heading->setContentsMargins(Space::wide, Space::wide, Space::wide, Space::loose);
  heading->setSpacing(Space::narrow);
  auto* title = Kit::label(QStringLiteral("Run with Test Values"), this);
  Kit::setTextFont(*title, [] {
    QFont titleFont = Theme::font(Theme::TextStyle::body, QFont::Bold);
    // Needs a font sized in pixels, since pixelSize() is -1 for one sized in points. The result is
    // cut to a whole number: 13 pixels times 1.4 is 18.2, so 18.
    titleFont.setPixelSize(static_cast<int>(titleFont.pixelSize() * titleScale));
    return titleFont;
  });
  heading->addWidget(title);
  auto* explanation = Kit::label(QStringLiteral("These stand in for what the trigger would bring. Leave one empty to see "
                                                "what the macro does without it."),
                                 this);
  explanation->setWordWrap(true);
  explanation->setForegroundRole(QPalette::PlaceholderText);
  heading->addWidget(explanation);
  column->addLayout(heading);

  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setMaximumHeight(fieldsHeight);
  auto* grid = new QWidget(scroll);
  auto* rows = new QGridLayout(grid);
  rows->setContentsMargins(Space::wide, 0, Space::wide, Space::loose);
  rows->setHorizontalSpacing(Space::roomy);
  rows->setVerticalSpacing(Space::medium);
  int row = 0;
  for (const OutputSpec& output : outputs_) {
    auto* name = Kit::label(grid);
    name->setText(QString::fromStdString(output.name()));
    name->setForegroundRole(QPalette::PlaceholderText);
    rows->addWidget(name, row, 0, Qt::AlignRight);
    auto* field = new QLineEdit(grid);
    field->setPlaceholderText(QString::fromStdString(output.example().value_or("")));
    field->setAccessibleName(QString::fromStdString(output.name()));
    const std::string key = output.key;
    // textEdited reports the user's typing but not setText, so showValues never writes back into
    // the map it is reading. Clearing a field stores empty text under its key and does not remove
    // the key.
    connect(field, &QLineEdit::textEdited, this, [this, key](const QString& text) { values_[key] = text.toStdString(); });
    rows->addWidget(field, row, 1);
    fields_[key] = field;
    ++row;
  }
  scroll->setWidget(grid);
  column->addWidget(scroll);
  auto* divider = new Kit::Divider(this);
  column->addWidget(divider);

  auto* buttons = new QHBoxLayout();
  buttons->setContentsMargins(Kit::margins(Space::wide, Space::loose));
  // Asked once, while the sheet is built: without an event there is no button, and the handler
  // keeps its own copy of the values, so an event that arrives later changes nothing here.
  if (const auto event = app_.questions().lastEvent(macro_.id)) {
    auto* fill = new QPushButton(QStringLiteral("Fill from the Last Event"), this);
    // Buttons in a dialog are auto-default unless told otherwise and would take Return when
    // focused; turning that off here and below leaves Run as the default.
    fill->setAutoDefault(false);
    fill->setToolTip(QString::fromStdString("Use what really set this macro off " + relativeTime(event->date, app_.now(), RelativeStyle::named)));
    connect(fill, &QPushButton::clicked, this, [this, values = event->values] {
      TestValues::fill(values_, outputs_, values);
      showValues();
    });
    buttons->addWidget(fill);
  }
  auto* examples = new QPushButton(QStringLiteral("Use Examples"), this);
  examples->setAutoDefault(false);
  examples->setToolTip(QStringLiteral("Put back the built-in example values"));
  connect(examples, &QPushButton::clicked, this, [this] {
    // Replaces the whole map, so whatever was typed is dropped.
    values_ = TestValues::examples(outputs_);
    showValues();
  });
  buttons->addWidget(examples);
  buttons->addStretch();
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(cancel);
  auto* dry = new QPushButton(QStringLiteral("Dry Run"), this);
  dry->setAutoDefault(false);
  dry->setToolTip(QStringLiteral("Show what each step would do with these values. Nothing is changed."));
  connect(dry, &QPushButton::clicked, this, [this] { run(true); });
  buttons->addWidget(dry);
  auto* runButton = new QPushButton(QStringLiteral("Run"), this);
  runButton->setObjectName(QStringLiteral("runWithValues"));
  runButton->setDefault(true);
  connect(runButton, &QPushButton::clicked, this, [this] { run(false); });
  buttons->addWidget(runButton);
  column->addLayout(buttons);
  showValues();
}

// Null when no row has this key. The field still belongs to the sheet's widgets, so the caller
// must not delete it.
QLineEdit* TestValuesSheet::field(const std::string& key) const {
  const auto found = fields_.find(key);
  return found == fields_.end() ? nullptr : found->second;
}

// A field whose key is missing from the map is emptied, so no text from before is left standing.
void TestValuesSheet::showValues() {
  for (const auto& [key, field] : fields_) {
    const auto value = values_.find(key);
    field->setText(value != values_.end() ? QString::fromStdString(value->second) : QString());
  }
}

void TestValuesSheet::run(bool dryRun) {
  app_.run(macro_.id, TestValues::sent(values_, outputs_), dryRun);
  accept();
}

}  // namespace brindlet
