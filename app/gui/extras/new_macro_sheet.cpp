/*
 * Offers templates as cards, narrowed by audience and search text, and hands the picked one to
 * create_. Each change of audience, search text or registry goes through refill, which throws the
 * list away and builds it again from the Gallery. The audience is not stored in the sheet but read
 * through its binding on each refill, so a change has to be written there first. Cards and the
 * blank start both end in pick.
 */
#include "gui/extras/new_macro_sheet.h"

#include <QAbstractButton>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/extras/gallery.h"
#include "gui/extras/template_card.h"
#include "gui/kit/divider.h"
#include "gui/kit/layouts.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/segmented_choice.h"
#include "gui/kit/sheet_heading.h"
#include "gui/kit/text_font.h"
#include "gui/kit/view_modifiers.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

// The spacing is absolute, so it adds the same 0.8 pixels between letters whatever the font's
// size.
QFont groupFont() {
  QFont font = Theme::font(Theme::TextStyle::caption, QFont::Bold);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  return font;
}

// A button that Return in the search field never presses.
QPushButton* plainButton(const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

}  // namespace

NewMacroSheet::NewMacroSheet(const Registry& registry, Binding<std::string> audience,
                             std::function<void(const MacroTemplate&)> create, QWidget* parent)
    : QDialog(parent), registry_(registry), audience_(std::move(audience)), create_(std::move(create)) {
  setObjectName(QStringLiteral("newMacro"));
  setWindowTitle(QStringLiteral("New Macro"));
  setFixedWidth(width);
  auto* column = Kit::column(this, 0);

  auto* header = new QVBoxLayout();
  header->setContentsMargins(Space::wide, Space::wide, Space::wide, Space::roomy);
  header->setSpacing(Space::regular);
  header->addLayout(Kit::sheetHeading(
      QStringLiteral("New Macro"), QStringLiteral("Pick an example to start from. Everything can be changed afterwards."), this));

  segments_ = new SegmentedChoice(SegmentedChoice::Look::segments, QStringLiteral("Show examples for"), this);
  const std::string stored = audience_.get();
  // A stored audience may match none of the segments. In that case the everyone segment is marked
  // as chosen, but the binding is left as it was until the user picks one.
  const bool known = std::any_of(Gallery::segments().begin(), Gallery::segments().end(),
                                 [&](const auto& segment) { return segment.raw == stored; });
  // The id is the segment's position in Gallery::segments(), which is how onChosen finds its way
  // back from the id to the raw value, so both must go by the same order.
  int id = 0;
  for (const auto& segment : Gallery::segments()) {
    QAbstractButton* button =
        segments_->add(id, QString::fromUtf8(segment.label.data(), segment.label.size()),
                       QStringLiteral("audience.") + QString::fromUtf8(segment.raw.data(), segment.raw.size()));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setToolTip(QStringLiteral("Show the examples most useful to you. Everyone shows them all."));
    if (known ? segment.raw == stored : segment.raw == Gallery::everyone) segments_->setChosen(id);
    ++id;
  }
  // Set after the loop, so marking the first segment cannot write to the binding or call refill
  // before the list exists.
  segments_->onChosen = [this](int chosen) {
    audience_.set(std::string(Gallery::segments()[static_cast<std::size_t>(chosen)].raw));
    refill();
  };
  header->addWidget(segments_);

  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("search"));
  search_->setPlaceholderText(QStringLiteral("Search examples"));
  search_->setAccessibleName(QStringLiteral("Search examples"));
  focusOnAppear(*search_);
  connect(search_, &QLineEdit::textChanged, this, &NewMacroSheet::refill);
  header->addWidget(search_);
  column->addLayout(header);

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("examples"));
  scroll->setFixedHeight(listHeight);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Always shown, so the cards keep the same width whether or not the list is long enough to
  // scroll.
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  scroll->viewport()->setAutoFillBackground(false);
  list_ = new QWidget(scroll);
  listLayout_ = new QVBoxLayout(list_);
  listLayout_->setContentsMargins(Space::wide, 0, Space::wide, Space::large);
  listLayout_->setSpacing(Space::extraLarge);
  scroll->setWidget(list_);
  column->addWidget(scroll);
  column->addWidget(new Kit::Divider(this));

  auto* footer = new QHBoxLayout();
  footer->setContentsMargins(Kit::margins(Space::wide, Space::loose));
  auto* blank = plainButton(QStringLiteral("Start from Blank"), this);
  blank->setObjectName(QStringLiteral("startFromBlank"));
  connect(blank, &QPushButton::clicked, this, [this] { pick(MacroTemplate::blank()); });
  footer->addWidget(blank);
  footer->addStretch(1);
  auto* cancel = plainButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("cancel"));
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  footer->addWidget(cancel);
  column->addLayout(footer);

  // Comes last because refill uses the search field and the list's layout, both made above.
  refill();
}

// The cards on show were made from the registry before this one, so they are rebuilt at once; the
// audience and the search text stay as they are.
void NewMacroSheet::setRegistry(const Registry& registry) {
  registry_ = registry;
  refill();
}

void NewMacroSheet::refill() {
  // The last fill left a stretch at the end of the layout, so it has to be emptied first or the
  // new blocks would land below that stretch.
  Kit::clearLater(*listLayout_);
  const std::string audience = audience_.get();
  const std::string query = search_->text().toStdString();
  const auto listed = Gallery::templates(registry_, audience, query);
  if (listed.empty()) {
    auto* empty = Kit::label(QString::fromStdString(Gallery::emptyMessage(audience, query)), {.secondary = true}, list_);
    empty->setObjectName(QStringLiteral("emptyMessage"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setWordWrap(true);
    empty->setContentsMargins(Kit::margins(0, Space::spacious));
    listLayout_->addWidget(empty);
  }
  for (const auto& section : Gallery::sections(listed)) {
    auto* block = new QWidget(list_);
    block->setObjectName(QString::fromStdString("group." + section.group));
    auto* blockLayout = Kit::column(block, Space::medium);
    // Only the text shown is in capitals; the object name above keeps the group as it is spelt.
    auto* heading = Kit::label(QString::fromStdString(section.group).toUpper(), {.secondary = true}, block);
    Kit::setTextFont(*heading, groupFont);
    blockLayout->addWidget(heading);
    auto* grid = new QGridLayout();
    grid->setSpacing(Space::regular);
    // Equal stretch gives each column half the width, so a group with a single card does not
    // spread it over the whole row.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    int place = 0;
    for (const MacroTemplate& example : section.templates) {
      auto* card = new TemplateCard(example, block);
      // The template is copied into the handler, since the list it comes from is gone once refill
      // returns.
      connect(card, &QAbstractButton::clicked, this, [this, example] { pick(example); });
      // Fills two columns row by row: the third card has place 2 and goes to row 1, column 0, the
      // fourth to row 1, column 1.
      grid->addWidget(card, place / 2, place % 2);
      ++place;
    }
    blockLayout->addLayout(grid);
    listLayout_->addWidget(block);
  }
  // Takes up the spare height, so a short list stays at the top and is not spread over the area.
  listLayout_->addStretch(1);
}

// create_ is called without a check, so the sheet must be given a real function. It runs while the
// sheet is still open, which closes only after it returns.
void NewMacroSheet::pick(const MacroTemplate& example) {
  create_(example);
  accept();
}

}  // namespace brindlet
