/*
 * Holds a searchable list of items and a dashed button that opens such a list in a popup. Typing
 * sets the model's query, after which `showMatches` swaps the list and the message and moves the
 * current row; Return, a click or an activated row leads to `pick`, which hands an id to the
 * callback. The button asks its `items_` function for the items at each opening and again in
 * `itemsChanged`, so it keeps no copy that could go stale.
 */
#include "gui/kit/item_picker.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

#include "core/kit/item_picker_model.h"
#include "core/kit/popup_placement.h"
#include "gui/kit/add_button_accessible.h"
#include "gui/kit/divider.h"
#include "gui/kit/layouts.h"
#include "gui/kit/picker_row_delegate.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/text_font.h"
#include "gui/kit/text_tint.h"
#include "gui/kit/view_modifiers.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"
#include "gui/theme/symbols.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

// As designed beside a 13-pixel body; it grows and shrinks with the text.
constexpr QSize pickerSize(340, 440);

}  // namespace

// Builds the search field, the list and the message in one column. The list and the message have
// the same stretch, and as one of them is hidden, the other takes the space below the divider. The
// closing `showMatches` brings the view in line with the model before anything is typed.
ItemPicker::ItemPicker(std::vector<PickerItem> items, std::function<void(const std::string&)> onPick, QWidget* parent)
    : QWidget(parent), model_(new ItemPickerModel(std::move(items), this)), onPick_(std::move(onPick)) {
  setObjectName(QStringLiteral("itemPicker"));
  setAccessibleName(QStringLiteral("Items"));
  Kit::followFont(*this, QStringLiteral("pickerSize"), [this] {
    setFixedSize(Theme::widthAt(pickerSize.width()), Theme::widthAt(pickerSize.height()));
  });
  auto* column = Kit::column(this, 0);

  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("search"));
  search_->setPlaceholderText(QStringLiteral("Search"));
  search_->setAccessibleName(QStringLiteral("Search"));
  search_->setClearButtonEnabled(true);
  auto* field = new QVBoxLayout();
  field->setContentsMargins(Kit::margins(Space::regular));
  field->addWidget(search_);
  column->addLayout(field);
  focusOnAppear(*search_);
  // Lets `eventFilter` see the field's keys before the field handles them.
  search_->installEventFilter(this);
  auto* divider = new Kit::Divider(this);
  column->addWidget(divider);

  list_ = new QListView(this);
  list_->setObjectName(QStringLiteral("items"));
  list_->setAccessibleName(QStringLiteral("Items"));
  list_->setModel(model_);
  list_->setItemDelegate(new PickerRowDelegate(*list_));
  list_->setFrameShape(QFrame::NoFrame);
  list_->setMouseTracking(true);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->viewport()->setAutoFillBackground(false);
  column->addWidget(list_, 1);

  nothing_ = Kit::label(this);
  nothing_->setObjectName(QStringLiteral("nothingMatches"));
  Kit::tintText(*nothing_, Theme::Semantic::secondaryText);
  nothing_->setWordWrap(true);
  nothing_->setContentsMargins(Kit::margins(Space::loose));
  nothing_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  column->addWidget(nothing_, 1);

  connect(search_, &QLineEdit::textChanged, this, [this](const QString& query) {
    // The query goes in first, because `showMatches` reads the filtered result from the model.
    model_->setQuery(query);
    showMatches();
  });
  connect(search_, &QLineEdit::returnPressed, this, [this] {
    // Return does nothing while the model has no first match.
    if (const auto first = model_->firstMatch()) pick(*first);
  });
  connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
    // Headings are rows of the same list, told apart only by their role; a click on one picks
    // nothing.
    if (!index.data(ItemPickerModel::HeadingRole).toBool()) pick(index.data(ItemPickerModel::IdRole).toString().toStdString());
  });
  // Activating a row by keyboard is passed on as a click, so it meets the same heading check.
  connect(list_, &QListView::activated, list_, &QListView::clicked);
  showMatches();
}

// The row Return adds is the current one, drawn as chosen, so the person sees which it is. It is
// the first entry under the first heading, so the list shows its top: scrolling to the entry
// itself, while the list isn't laid out yet, would scroll its heading away.
void ItemPicker::showMatches() {
  const bool none = model_->nothingMatches();
  list_->setVisible(!none);
  nothing_->setVisible(none);
  if (none) {
    nothing_->setText(QStringLiteral("Nothing matches \u201C") + search_->text() + QStringLiteral("\u201D"));
  }
  const QModelIndex first = model_->firstMatchRow();
  list_->setCurrentIndex(first);
  list_->scrollToTop();
}

// Down in the search field goes on into the rows, from the one Return would add.
bool ItemPicker::eventFilter(QObject* watched, QEvent* event) {
  // The visibility test keeps the focus in the field while the message stands in for the list.
  if (watched == search_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && list_->isVisible()) {
    list_->setFocus(Qt::TabFocusReason);
    // Consumes the key, so the field doesn't act on it as well.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// New items can change whether anything matches and which row comes first, so the view is
// refreshed as it is after typing.
void ItemPicker::setItems(std::vector<PickerItem> items) {
  model_->setItems(std::move(items));
  showMatches();
}

void ItemPicker::pick(const std::string& id) {
  if (onPick_) onPick_(id);
}

AddButton::AddButton(const std::string& title, Items items, std::function<void(const std::string&)> onPick,
                     QWidget* parent)
    : QToolButton(parent), items_(std::move(items)), onPick_(std::move(onPick)) {
  describeAddButtons();
  const QString text = QString::fromStdString(title);
  setObjectName(QStringLiteral("add"));
  setText(text);
  setAccessibleName(text);
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  Kit::setTextFont(*this, Theme::TextStyle::callout, QFont::Medium);
  setCursor(Qt::PointingHandCursor);
  connect(this, &QToolButton::clicked, this, &AddButton::open);
}

void AddButton::open() {
  // A click while the popup is open adds no second one.
  if (popup_) return;
  auto* frame = new QFrame(this, Qt::Popup);
  frame->setObjectName(QStringLiteral("itemPickerPopup"));
  frame->setAccessibleName(text());
  // Closing deletes the frame from the event loop, not on the spot, so the picker's callback can
  // close the frame it lives in and still use its captures.
  frame->setAttribute(Qt::WA_DeleteOnClose);
  frame->setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(Kit::margins(Space::hairline));
  // A guarded pointer: if the button is gone once the frame has closed, its callback is skipped.
  QPointer<AddButton> self(this);
  picker_ = new ItemPicker(items_ ? items_() : std::vector<PickerItem>{}, [self, frame](const std::string& id) {
    // The popup is gone before the caller hears of the pick.
    frame->close();
    if (self && self->onPick_) self->onPick_(id);
  }, frame);
  layout->addWidget(picker_);
  // The placement reads the frame's size, so that has to be settled first.
  frame->adjustSize();
  const auto place = [this, frame] {
    // In screen coordinates, since a popup is a window of its own and isn't moved relative to the
    // button.
    const QRect anchor(mapToGlobal(QPoint()), size());
    frame->move(Kit::popupPlacement(anchor, frame->size(), screen()->availableGeometry()));
  };
  place();
  popup_ = frame;
  frame->show();
  place();  // the list settles its height once shown, which moves a popup opened upward
}

// Refreshes an open picker in place; without one there is nothing to do, as the next opening asks
// `items_` anyway.
void AddButton::itemsChanged() {
  if (picker_ && items_) picker_->setItems(items_());
}

// The symbol is as wide as the font's ascent, followed by a gap of 6 and the text, with 10 at each
// side and 6 above and below. An ascent of 12, a text of 50 and a line of 16 give 88 by 28.
// `paintEvent` repeats the ascent and the gap, so change them together.
QSize AddButton::sizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.ascent() + 6 + metrics.horizontalAdvance(text()) + 2 * 10, metrics.height() + 2 * 6};
}

void AddButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const Theme::Appearance appearance = Theme::appearanceOf(*this);
  const QColor secondary = Theme::color(Theme::Semantic::secondaryText, appearance);
  QPen dashes(Theme::color(Theme::Semantic::tertiaryText, appearance), 1, Qt::CustomDashLine);
  // Dash lengths count in pen widths: with a pen of 1, dashes of 4 and gaps of 3.
  dashes.setDashPattern({4, 3});
  painter.setPen(dashes);
  // Half a pixel in, the 1 px line fills whole pixels instead of being smeared over two.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  const int side = QFontMetrics(font()).ascent();
  const QPixmap plus = Theme::symbol("plus.circle.fill", secondary, side, devicePixelRatioF());
  const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
  // Centres symbol, gap and text as one group: at a width of 88 it starts at (88 - 12 - 6 - 50) /
  // 2 = 10.
  const int left = (width() - side - 6 - textWidth) / 2;
  painter.drawPixmap(QPointF(left, (height() - side) / 2.0), plus);
  painter.setPen(secondary);
  painter.setFont(font());
  painter.drawText(QRect(left + side + 6, 0, textWidth + 2, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace brindlet
