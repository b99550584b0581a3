/*
 * Draws one agent's setup row from widgets built once and refilled from the row's model. The
 * model's changed signal runs refresh(), which copies status, texts and visibility into the
 * widgets; clicks go the other way, into the model's test() and remove(). Installing takes a
 * detour: confirm() opens a dialog, and its acceptance calls install(). When the row is shown, the
 * model is told to refresh too.
 */
#include "gui/settings/agent_setup_row.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/kit/layouts.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/text_font.h"
#include "gui/settings/page_parts.h"
#include "gui/kit/symbol_label.h"
#include "gui/kit/text_tint.h"
#include "gui/settings/settings_panel.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "core/qt_text.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

constexpr Kit::LabelStyle calloutLine{.text = Theme::TextStyle::callout, .wraps = true};
constexpr Kit::LabelStyle secondaryCalloutLine{.text = Theme::TextStyle::callout, .secondary = true, .wraps = true};

}  // namespace

AgentSetupRow::AgentSetupRow(AgentInstaller::Agent agent, AppModel& model, const AgentTools& tools, QWidget* parent)
    : QWidget(parent), model_(new AgentSetupRowModel(agent, model, tools, this)) {
  setObjectName(QStringLiteral("agent-setup-") + toQt(AgentInstaller::id(agent)));
  auto* outer = Kit::column(this);
  auto* panel = new SettingsPanel(SettingsPanel::Fill::wash, 0.04, this);
  outer->addWidget(panel);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(Kit::margins(Space::regular));
  column->setSpacing(Space::close);

  auto* header = new QHBoxLayout();
  header->setSpacing(Space::regular);
  label_ = new SymbolLabel("link", "", Theme::TextStyle::body, panel);
  label_->setObjectName(QStringLiteral("agent-status"));
  header->addWidget(label_, 1);
  // Keep this layout to push buttons alone: refresh() counts its items and casts each item's
  // widget to QPushButton unchecked, so a spacer or stretch here would break it.
  buttons_ = new QHBoxLayout();
  header->addLayout(buttons_);
  column->addLayout(header);

  // A widget of its own, so that refresh() can hide the heard text, the result and the Test button
  // with one call.
  testLine_ = new QWidget(panel);
  auto* testRow = Kit::row(testLine_, Space::regular);
  heard_ = Kit::label({}, secondaryCalloutLine, testLine_);
  heard_->setObjectName(QStringLiteral("last-heard"));
  testRow->addWidget(heard_, 1);
  testResult_ = Kit::label({}, secondaryCalloutLine, testLine_);
  testResult_->setObjectName(QStringLiteral("test-result"));
  testRow->addWidget(testResult_);
  test_ = new QPushButton(QStringLiteral("Test"), testLine_);
  test_->setObjectName(QStringLiteral("test-agent"));
  test_->setToolTip(toQt(AgentRowTexts::testHelp(agent)));
  connect(test_, &QPushButton::clicked, this, [this] { model_->test(); });
  testRow->addWidget(test_);
  column->addWidget(testLine_);

  error_ = Kit::label({}, calloutLine, panel);
  error_->setObjectName(QStringLiteral("agent-error"));
  Kit::tintText(*error_, Theme::ThemeColor::red);
  column->addWidget(error_);

  // Connected and filled last, because refresh() uses the widget members and these have no value
  // until the lines above set them.
  connect(model_, &AgentSetupRowModel::changed, this, [this] { refresh(); });
  refresh();
}

void AgentSetupRow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // This is the model's refresh(), not the row's; the widgets follow when the model emits changed.
  model_->refresh();
}

void AgentSetupRow::refresh() {
  const AgentRowTexts::Label label = model_->label();
  label_->set(label.symbol, label.text, label.tint);

  // The buttons of the state, made again only when the state's buttons differ.
  const auto wanted = model_->buttons();
  // The count is compared first, which also keeps wanted[i] in range. With one button shown and
  // two wanted, same is false, the loop is skipped and both are made anew.
  bool same = buttons_->count() == static_cast<int>(wanted.size());
  for (int i = 0; same && i < buttons_->count(); ++i) {
    // Only titles are compared, so a title must stand for one action and one prominence: a kept
    // button keeps its old click handler.
    same = static_cast<QPushButton*>(buttons_->itemAt(i)->widget())->text() == toQt(wanted[i].title);
  }
  if (!same) {
    // This can run inside a click on one of these buttons, if remove() makes the model emit
    // changed, so the old ones mustn't be destroyed on the spot.
    Kit::clearLater(*buttons_);
    for (const AgentRowTexts::Button& wantedButton : wanted) {
      auto* button = new QPushButton(toQt(wantedButton.title), this);
      button->setObjectName(wantedButton.action == AgentRowTexts::Button::Action::confirm ? QStringLiteral("set-up")
                                                                                            : QStringLiteral("remove-hook"));
      button->setDefault(wantedButton.prominent);
      // An action other than confirm is wired as a removal, as with the object name above; a new
      // kind of action needs its own branch in both places.
      if (wantedButton.action == AgentRowTexts::Button::Action::confirm) {
        connect(button, &QPushButton::clicked, this, [this] { confirm(); });
      } else {
        connect(button, &QPushButton::clicked, this, [this] { model_->remove(); });
      }
      buttons_->addWidget(button);
    }
  }

  testLine_->setVisible(AgentRowTexts::showsTest(model_->status()));
  heard_->setText(toQt(model_->heard()));
  testResult_->setText(toQt(model_->testResult().value_or("")));
  testResult_->setVisible(model_->testResult().has_value());
  test_->setEnabled(!model_->testing());
  error_->setVisible(model_->error().has_value());
  error_->setText(toQt(model_->error().value_or("")));
}

void AgentSetupRow::confirm() {
  const AgentInstaller::Agent agent = model_->agent();
  auto* sheet = new QDialog(this);
  sheet->setObjectName(QStringLiteral("confirm-agent-setup"));
  sheet->setWindowTitle(toQt(AgentRowTexts::sheetTitle(agent)));
  sheet->setWindowModality(Qt::WindowModal);
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  sheet->setFixedWidth(560);
  auto* column = new QVBoxLayout(sheet);
  column->setContentsMargins(Kit::margins(Space::wide));
  column->setSpacing(Space::loose);
  auto* title = Kit::label(toQt(AgentRowTexts::sheetTitle(agent)), sheet);
  Kit::setTextFont(*title, [] {
    QFont titleFont = Theme::font(Theme::TextStyle::body, QFont::Bold);
    // Multiplying before dividing matters in whole numbers: 13 pixels become 221 / 13 = 17,
    // whereas 17 / 13 alone would be 1 and change nothing.
    titleFont.setPixelSize(titleFont.pixelSize() * 17 / 13);
    return titleFont;
  });
  column->addWidget(title);
  column->addWidget(
      Kit::label(toQt(AgentRowTexts::sheetExplanation(agent)), {.text = Theme::TextStyle::body, .wraps = true}, sheet));
  auto* previewPanel = new SettingsPanel(SettingsPanel::Fill::wash, 0.06, sheet);
  auto* previewColumn = new QVBoxLayout(previewPanel);
  previewColumn->setContentsMargins(Kit::margins(Space::regular));
  auto* preview = Kit::label(toQt(model_->preview()), previewPanel);
  preview->setObjectName(QStringLiteral("hook-preview"));
  preview->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Kit::setTextFont(*preview, Theme::TextStyle::callout, QFont::Normal, true);
  preview->setWordWrap(true);
  previewColumn->addWidget(preview);
  column->addWidget(previewPanel);
  column->addWidget(Kit::label(toQt(AgentRowTexts::sheetNote(agent)), secondaryCalloutLine, sheet));
  auto* bar = new QHBoxLayout();
  bar->addStretch(1);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), sheet);
  // A focused auto-default button takes the Return key in a dialog; with that off, Return stays
  // with the add button.
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, sheet, &QDialog::reject);
  bar->addWidget(cancel);
  auto* add = new QPushButton(toQt(AgentRowTexts::addTitle(agent)), sheet);
  add->setObjectName(QStringLiteral("add-hook"));
  add->setDefault(true);
  connect(add, &QPushButton::clicked, sheet, &QDialog::accept);
  bar->addWidget(add);
  column->addLayout(bar);
  // open() returns at once, so the install hangs on the accepted signal; Cancel and Escape reject
  // the sheet and leave the model alone.
  connect(sheet, &QDialog::accepted, this, [this] { model_->install(); });
  sheet->open();
}

}  // namespace brindlet
