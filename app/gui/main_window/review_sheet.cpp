/*
 * Shows an offered macro in a dialog and passes the person's answer to decide_. The constructor
 * builds the sheet from top to bottom out of content_, and makeFor() makes that content from the
 * application's state and ties the answer to Offers::decide. A tick travels from a row through the
 * outline to ticked(), which keeps the read_ set; refreshTicks() then sets the reminder and the
 * accept button from it. The buttons and reject() report an answer without closing the dialog.
 */
#include "gui/main_window/review_sheet.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/application/app_model.h"
#include "gui/kit/icon_badge.h"
#include "gui/kit/layouts.h"
#include "gui/main_window/review_labels.h"
#include "gui/main_window/review_outline.h"
#include "gui/theme/metrics.h"
#include "gui/theme/review_metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

namespace Metrics = Theme::ReviewMetrics;

QWidget* header(const Review::Content& content, QWidget* parent) {
  auto* header = new QWidget(parent);
  auto* row = Kit::row(header, Space::roomy);
  auto* badge = new IconBadge(content.style.icon, content.style.tint, Metrics::headerBadge, header);
  row->addWidget(badge, 0, Qt::AlignVCenter);
  auto* lines = new QVBoxLayout;
  lines->setSpacing(Space::tiny);
  auto* title = ReviewLabels::text(content.title, [] { return Theme::font(Theme::TextStyle::title, QFont::Bold); },
                                   Theme::Semantic::primaryText, header);
  title->setObjectName(QStringLiteral("title"));
  lines->addWidget(title);
  auto* from = ReviewLabels::text(content.from, [] { return Theme::font(Theme::TextStyle::callout); },
                                  Theme::Semantic::secondaryText, header);
  from->setObjectName(QStringLiteral("from"));
  lines->addWidget(from);
  row->addLayout(lines, 1);
  return header;
}

}  // namespace

ReviewSheet::ReviewSheet(Review::Content content, std::function<void(bool)> decide, QWidget* parent)
    : QDialog(parent), content_(std::move(content)), decide_(std::move(decide)) {
  setObjectName(QStringLiteral("reviewSheet"));
  // The parameters have been moved from, so from here on the members are read.
  setWindowTitle(QString::fromStdString(content_.title));
  setAccessibleName(windowTitle());
  setFixedWidth(Metrics::sheetWidth);
  const Kit::FontOf callout = [] { return Theme::font(Theme::TextStyle::callout); };
  const Kit::FontOf calloutMedium = [] { return Theme::font(Theme::TextStyle::callout, QFont::Medium); };
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(Metrics::sheetPadding, Metrics::sheetPadding, Metrics::sheetPadding, Metrics::sheetPadding);
  column->setSpacing(Metrics::sheetSpacing);
  column->addWidget(header(content_, this));
  // header() returns just its widget, so the label is found by its object name. If the name
  // changed there, from_ would be null and setWaiting() would fail on it.
  from_ = findChild<QLabel*>(QStringLiteral("from"));

  if (!content_.changes.empty()) {
    auto* changes = new QWidget(this);
    changes->setObjectName(QStringLiteral("changes"));
    auto* lines = Kit::column(changes, Space::tiny);
    for (const std::string& change : content_.changes) {
      lines->addWidget(ReviewLabels::text(change, callout, Theme::Semantic::primaryText, changes));
    }
    column->addWidget(changes);
  }
  if (content_.warning) {
    QWidget* warning = ReviewLabels::symbolLine("exclamationmark.shield.fill", *content_.warning, calloutMedium,
                                                Theme::ThemeColor::orange, this);
    warning->setObjectName(QStringLiteral("warning"));
    column->addWidget(warning);
  }

  // The outline keeps a reference to these sections and builds rows from them later, so they must
  // stay as they are while the sheet is open. setWaiting() touches another field of content_.
  column->addWidget(new ReviewOutline(content_.sections,
                                     [this](const Uuid& step, bool isTicked) { this->ticked(step, isTicked); }, this));

  if (content_.allClear) {
    QWidget* clear = ReviewLabels::symbolLine("checkmark.shield.fill", *content_.allClear, callout,
                                              Theme::ThemeColor::green, this);
    clear->setObjectName(QStringLiteral("allClear"));
    column->addWidget(clear);
  }
  if (content_.needs) column->addWidget(ReviewLabels::text(*content_.needs, callout, Theme::Semantic::secondaryText, this));
  if (content_.agentsWarning) {
    column->addWidget(ReviewLabels::symbolLine("exclamationmark.triangle.fill", *content_.agentsWarning, callout,
                                               Theme::ThemeColor::orange, this));
  }
  auto* next = ReviewLabels::text(content_.next, callout, Theme::Semantic::secondaryText, this);
  next->setObjectName(QStringLiteral("next"));
  column->addWidget(next);
  reminder_ = ReviewLabels::text("", calloutMedium, Theme::ThemeColor::orange, this);
  reminder_->setObjectName(QStringLiteral("reminder"));
  column->addWidget(reminder_);

  auto* buttons = new QHBoxLayout;
  auto* decline = new QPushButton(QString::fromStdString(content_.declineTitle), this);
  decline->setObjectName(QStringLiteral("decline"));
  // In a QDialog a push button is an auto-default one unless told otherwise, and Return could then
  // press whichever has the focus. With this off for both buttons, acceptOnReturn alone decides
  // whether Return accepts.
  decline->setAutoDefault(false);
  connect(decline, &QPushButton::clicked, this, [this] { decide_(false); });
  accept_ = new QPushButton(QString::fromStdString(content_.acceptTitle), this);
  accept_->setObjectName(QStringLiteral("accept"));
  accept_->setAutoDefault(false);
  accept_->setDefault(content_.acceptOnReturn);
  connect(accept_, &QPushButton::clicked, this, [this] {
    // Counts again at the click, so an acceptance depends on the ticks themselves and not just on
    // the button's enabled state.
    if (Review::unread(content_, read_) == 0) decide_(true);
  });
  buttons->addWidget(decline);
  buttons->addStretch(1);
  buttons->addWidget(accept_);
  column->addLayout(buttons);
  // Needs reminder_ and accept_ in place, so it comes last. It gives the sheet its first state,
  // with no step ticked yet.
  refreshTicks();
}

ReviewSheet* ReviewSheet::makeFor(AppModel& app, QWidget* window, Summary::AppName appName) {
  Offers& offers = app.offers();
  // The caller has to allow for null, which means there is nothing to review.
  if (!offers.pendingImport()) return nullptr;
  // A copy, which the callback below keeps too: the answer then names the offer that was shown,
  // even if another one is pending by that time.
  const PendingImport offer = *offers.pendingImport();
  std::vector<std::string> globalNames;
  for (const auto& [name, value] : app.globals().values()) globalNames.push_back(name);
  const Review::Context context{.registry = app.registry(),
                                .macros = app.macros(),
                                .globalNames = std::move(globalNames),
                                .waiting = offers.waitingImports().size(),
                                .appName = std::move(appName)};
  // Turns null when the Offers object is destroyed, so a late answer is dropped instead of
  // reaching an object that is gone.
  QPointer<Offers> following(&offers);
  auto* sheet = new ReviewSheet(Review::content(offer, context), [following, offer](bool accept) {
    if (following) following->decide(offer, accept);
  }, window);
  // The count follows offers that arrive or are decided while the sheet is open.
  connect(&offers, &Offers::waitingImportsChanged, sheet,
          [sheet, &offers] { sheet->setWaiting(offers.waitingImports().size()); });
  return sheet;
}

void ReviewSheet::setWaiting(std::size_t waiting) {
  content_.from = Review::fromLine(content_.source, waiting);
  from_->setText(QString::fromStdString(content_.from));
  // The label took its accessible name from its first text, so the name has to follow by hand.
  from_->setAccessibleName(from_->text());
}

// Doesn't call QDialog::reject(), which would hide the sheet; the answer is reported and the owner
// closes it.
void ReviewSheet::reject() { decide_(false); }

void ReviewSheet::closeEvent(QCloseEvent* event) {
  // A spontaneous event comes from the window system, that is, from the person. QDialog's handler
  // calls reject(), which declines, and it ignores the event if the sheet is still visible
  // afterwards.
  if (event->spontaneous()) return QDialog::closeEvent(event);
  // Goes past QDialog's handler, whose call to reject() would turn a close by the program into a
  // declining answer.
  QWidget::closeEvent(event);
}

// Unticking takes the step out again, so the accept button can go back to disabled. As read_ is a
// set, a step counts once however often it is ticked.
void ReviewSheet::ticked(const Uuid& step, bool isTicked) {
  if (isTicked) {
    read_.insert(step);
  } else {
    read_.erase(step);
  }
  refreshTicks();
}

void ReviewSheet::refreshTicks() {
  const std::size_t unread = Review::unread(content_, read_);
  const std::optional<std::string> reminder = Review::tickReminder(unread);
  reminder_->setText(QString::fromStdString(reminder.value_or("")));
  reminder_->setAccessibleName(reminder_->text());
  // A hidden label takes no room in the column, so the buttons move up once there is nothing left
  // to remind of.
  reminder_->setVisible(reminder.has_value());
  accept_->setEnabled(unread == 0);
}

}  // namespace brindlet
