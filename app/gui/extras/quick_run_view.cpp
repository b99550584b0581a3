/*
 * Lays out the palette's search field, optional note and macro list, and turns typing, keys and
 * clicks into calls on the QuickRunModel. The model holds the query and the selection; the view
 * keeps no copy of either and brings itself up to date in refresh() when the model signals a reset
 * or changed data. Running a macro and closing the palette go out through the two callbacks given
 * to the constructor. The model is held by reference, so it must live as long as the view is in
 * use.
 */
#include "gui/extras/quick_run_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/extras/quick_run_row_delegate.h"
#include "gui/kit/divider.h"
#include "gui/kit/layouts.h"
#include "gui/kit/palette_follower.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/text_font.h"
#include "gui/kit/view_modifiers.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"
#include "gui/theme/symbols.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

// At 50 ms a frame, a mark that turns once a second advances 18 degrees each time.
constexpr int spinnerFrameMs = 50;
constexpr int cornerRadius = 14;
constexpr int boltSize = 18;

QFont searchFont() { return Theme::fontAt(17); }

bool anyRunning(const QuickRunModel& model) {
  for (int row = 0; row < model.rowCount(); ++row) {
    if (model.index(row).data(QuickRunModel::RunningRole).toBool()) return true;
  }
  return false;
}

}  // namespace

QuickRunView::QuickRunView(QuickRunModel& model, std::function<void(const Uuid&)> run, std::function<void()> close,
                           QWidget* parent)
    : QWidget(parent), model_(model), run_(std::move(run)), close_(std::move(close)) {
  setObjectName(QStringLiteral("quickRun"));
  setFixedSize(width, height);
  auto* column = Kit::column(this, 0);

  auto* searchRow = new QHBoxLayout();
  searchRow->setContentsMargins(Kit::margins(Space::large, Space::loose));
  searchRow->setSpacing(Space::regular);
  bolt_ = Kit::label(this);
  bolt_->setFixedSize(boltSize, boltSize);
  searchRow->addWidget(bolt_);
  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("search"));
  search_->setFrame(false);
  Kit::setTextFont(*search_, searchFont);
  QPalette clear = search_->palette();
  // A transparent base lets the card painted by paintEvent() show through the field.
  clear.setColor(QPalette::Base, Qt::transparent);
  search_->setPalette(clear);
  search_->setPlaceholderText(QStringLiteral("Run a macro"));
  search_->setAccessibleName(QStringLiteral("Search macros to run"));
  // The filter sees key presses before the field does, which lets the arrows drive the list while
  // the text keeps the keyboard.
  search_->installEventFilter(this);
  focusOnAppear(*search_);
  connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) { model_.setQuery(text); });
  searchRow->addWidget(search_, 1);
  column->addLayout(searchRow);

  note_ = Kit::label(this);
  note_->setObjectName(QStringLiteral("note"));
  note_->setWordWrap(true);
  note_->setForegroundRole(QPalette::PlaceholderText);
  note_->setContentsMargins(Space::large, 0, Space::large, Space::regular);
  note_->hide();
  column->addWidget(note_);

  auto* line = new Kit::Divider(this);
  column->addWidget(line);

  list_ = new QListView(this);
  list_->setObjectName(QStringLiteral("macros"));
  list_->setAccessibleName(QStringLiteral("Macros"));
  list_->setModel(&model_);
  list_->setItemDelegate(new QuickRunRowDelegate(list_));
  list_->setSpacing(Space::hairline);  // 2 points between rows
  list_->setFrameShape(QFrame::NoFrame);
  // The list must not take the focus, or the keys would stop reaching the search field's filter.
  // Its own selection is off as well, because the selected row is the model's and the delegate
  // draws it from SelectedRole.
  list_->setFocusPolicy(Qt::NoFocus);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list_->viewport()->setAutoFillBackground(false);
  connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
    // The clicked row has to be selected first, since runSelected() asks the model which macro to
    // run.
    model_.setSelected(index.row());
    runSelected();
  });
  // 6 points all round, with the spacing's point.
  auto* listBox = new QVBoxLayout();
  listBox->setContentsMargins(Kit::margins(Space::snug));
  listBox->addWidget(list_);
  column->addLayout(listBox, 1);

  empty_ = Kit::label(this);
  empty_->setObjectName(QStringLiteral("emptyMessage"));
  empty_->setAlignment(Qt::AlignCenter);
  empty_->setForegroundRole(QPalette::PlaceholderText);
  column->addWidget(empty_, 1);

  spinner_ = new QTimer(this);
  spinner_->setInterval(spinnerFrameMs);
  // Repainting the viewport is enough to animate the rows, as the delegate works out the angle
  // from the time.
  connect(spinner_, &QTimer::timeout, list_->viewport(), qOverload<>(&QWidget::update));
  // Connected after setModel(), so the list view has already dealt with a signal when refresh()
  // scrolls it.
  connect(&model_, &QAbstractItemModel::modelReset, this, &QuickRunView::refresh);
  connect(&model_, &QAbstractItemModel::dataChanged, this, &QuickRunView::refresh);
  // The model may have been filled before these connections existed, so the first state is read by
  // hand.
  refresh();
  Kit::PaletteFollower::follow(*this, QStringLiteral("bolt"), [this] { drawBolt(); });
}

void QuickRunView::drawBolt() {
  bolt_->setPixmap(Theme::symbol("bolt.fill", Theme::color(Theme::Semantic::secondaryText, Theme::appearanceOf(*this)),
                                 boltSize, devicePixelRatioF()));
}

// A rounded card of the window's colour with a faint border inside its shape.
void QuickRunView::paintEvent(QPaintEvent*) {
  const auto appearance = Theme::appearanceOf(*this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  // A pen one unit wide straddles its path, so the path is inset by half a unit: at a width of 560
  // it runs from 0.5 to 559.5 and the stroke covers 0 to 560 without being cut off.
  shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
  painter.fillPath(shape, Theme::color(Theme::Semantic::windowBackground, appearance));
  painter.setPen(QPen(Theme::faded(Theme::color(Theme::Semantic::primaryText, appearance), 0.12), 1));
  painter.drawPath(shape);
}

// The view's size is fixed, so the height of the note is taken from the list or the empty message
// below it.
void QuickRunView::showNote(const QString& note) {
  note_->setText(note);
  note_->show();
}

// Shows either the list or the empty message, never both, then scrolls to the selection and runs
// the timer only while some macro is running.
void QuickRunView::refresh() {
  const bool nothing = model_.rowCount() == 0;
  list_->setVisible(!nothing);
  empty_->setVisible(nothing);
  if (nothing) empty_->setText(model_.emptyMessage());
  // With no rows the selection cannot be below the count, so an empty list is never scrolled.
  if (model_.selected() < model_.rowCount()) list_->scrollTo(model_.index(model_.selected()), QAbstractItemView::EnsureVisible);
  if (anyRunning(model_)) {
    spinner_->start();
  } else {
    spinner_->stop();
  }
}

// With no macro selected, Return does nothing and the palette stays open. Otherwise the macro is
// started before close_() begins taking down the window that holds this view.
void QuickRunView::runSelected() {
  const auto macro = model_.selectedMacro();
  if (!macro) return;
  run_(*macro);
  close_();
}

// Returning true keeps a handled key from the search field. Other keys fall through to it and edit
// the query.
bool QuickRunView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == search_ && event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Down:
        model_.selectNext();
        return true;
      case Qt::Key_Up:
        model_.selectPrevious();
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        runSelected();
        return true;
      case Qt::Key_Escape:
        close_();
        return true;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace brindlet
