/*
 * Runs a dialog of two pages, the form and then the thanks. send() gathers the fields into a
 * draft, stops at a problem the draft reports or at a missing endpoint, and otherwise passes draft
 * and endpoint to the function given in the setup. That function's callback ends the sending state
 * and either turns to the thanks page or shows an error on the form, where the note is still in
 * place for another try.
 */
#include "gui/extras/feedback_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "base/app_info.h"
#include "core/qt_text.h"
#include "gui/kit/layouts.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/segmented_choice.h"
#include "gui/kit/sheet_heading.h"
#include "gui/kit/symbol_tint.h"
#include "gui/kit/text_font.h"
#include "gui/kit/text_tint.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"
#include "text/text.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

constexpr int markSize = 44;

}  // namespace

FeedbackView::FeedbackView(Setup setup, QWidget* parent) : QDialog(parent), setup_(std::move(setup)) {
  setObjectName(QStringLiteral("feedback"));
  setWindowTitle(QStringLiteral("Send Feedback"));
  setFixedWidth(width);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(Kit::margins(Space::wide));
  pages_ = new QStackedWidget(this);
  outer->addWidget(pages_);

  auto* form = new QWidget(pages_);
  auto* column = Kit::column(form, Space::loose);
  column->addLayout(
      Kit::sheetHeading(QStringLiteral("Send Feedback"), QStringLiteral("Ideas, problems and questions all help."), form));

  kinds_ = new SegmentedChoice(SegmentedChoice::Look::segments, QStringLiteral("Kind"), form);
  // The enum's number serves as the segment's id, and draft() casts the chosen id straight back to
  // a kind, so the two must stay the same.
  for (const auto kind : FeedbackDraft::allKinds()) {
    kinds_->add(static_cast<int>(kind), toQt(FeedbackDraft::label(kind)),
                QStringLiteral("kind.") + toQt(FeedbackDraft::rawValue(kind)))
        ->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  kinds_->setChosen(static_cast<int>(FeedbackDraft::Kind::idea));
  column->addWidget(kinds_);

  message_ = new QPlainTextEdit(form);
  message_->setObjectName(QStringLiteral("message"));
  message_->setAccessibleName(QStringLiteral("Message"));
  message_->setFixedHeight(130);
  message_->setPlaceholderText(toQt(FeedbackDraft::prompt(FeedbackDraft::Kind::idea)));
  // Set only after idea was chosen above, so the first prompt had to be put in by hand; from here
  // on the prompt follows the choice.
  kinds_->onChosen = [this](int kind) {
    message_->setPlaceholderText(toQt(FeedbackDraft::prompt(static_cast<FeedbackDraft::Kind>(kind))));
  };
  column->addWidget(message_);

  email_ = new QLineEdit(form);
  email_->setObjectName(QStringLiteral("email"));
  email_->setPlaceholderText(QStringLiteral("Your email, if you'd like a reply"));
  email_->setAccessibleName(email_->placeholderText());
  column->addWidget(email_);

  // This is a promise to the user: whatever setup_.send adds to the draft has to stay within these
  // two descriptions.
  auto* travels = Kit::label(toQt("Sent with it: " + setup_.appDescription + " \u00B7 " + setup_.systemDescription +
                                ". Nothing else."),
                             {.text = Theme::TextStyle::callout, .secondary = true, .wraps = true}, form);
  column->addWidget(travels);

  // Without an endpoint the form still opens, but Send stays disabled for as long as the dialog
  // lives, so the reason is given here along with the support address if there is one.
  if (!setup_.endpoint) {
    std::string notice = "\u26A0 This copy of " + std::string(AppInfo::name) +
                         " isn't connected to anywhere to send feedback yet.";
    if (setup_.supportEmail) notice += " You can write to " + *setup_.supportEmail + " instead.";
    auto* unconnected = Kit::label(toQt(notice), {.text = Theme::TextStyle::callout, .wraps = true}, form);
    unconnected->setObjectName(QStringLiteral("notConnected"));
    column->addWidget(unconnected);
  }
  error_ = Kit::label({}, {.text = Theme::TextStyle::callout, .wraps = true}, form);
  error_->setObjectName(QStringLiteral("error"));
  Kit::tintText(*error_, Theme::ThemeColor::red);
  // A hidden widget takes no room in the layout, so the form has no gap here until there is
  // something to say.
  error_->hide();
  column->addWidget(error_);

  auto* buttons = new QHBoxLayout();
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), form);
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(cancel);
  buttons->addStretch(1);
  spinner_ = Kit::label(QStringLiteral("Sending\u2026"), {.wraps = true}, form);
  spinner_->setObjectName(QStringLiteral("sending"));
  spinner_->hide();
  buttons->addWidget(spinner_);
  send_ = new QPushButton(QStringLiteral("Send"), form);
  send_->setObjectName(QStringLiteral("send"));
  // Not auto-default, so plain Return in the email field does not send; from the keyboard that is
  // left to Ctrl+Return.
  send_->setAutoDefault(false);
  send_->setToolTip(QStringLiteral("Send (Ctrl+Return)"));
  send_->setEnabled(setup_.endpoint.has_value());
  connect(send_, &QPushButton::clicked, this, &FeedbackView::send);
  auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Return")), this);
  // The shortcut belongs to the dialog and fires whatever state the button is in, so the button is
  // asked first. That holds back a second send while one is under way, and any send without an
  // endpoint.
  connect(shortcut, &QShortcut::activated, this, [this] {
    if (send_->isEnabled()) send();
  });
  buttons->addWidget(send_);
  column->addLayout(buttons);
  pages_->addWidget(form);

  auto* thanksPage = new QWidget(pages_);
  auto* thanksColumn = new QVBoxLayout(thanksPage);
  thanksColumn->setContentsMargins(Kit::margins(0, Space::ample));
  thanksColumn->setSpacing(Space::roomy);
  auto* mark = Kit::label(thanksPage);
  mark->setObjectName(QStringLiteral("thanksMark"));
  mark->setAlignment(Qt::AlignHCenter);
  showSymbol(*mark, "checkmark.circle.fill", markSize, Theme::ThemeColor::green);
  thanksColumn->addWidget(mark);
  auto* thankYou = Kit::label(QStringLiteral("Thank you"), {.wraps = true}, thanksPage);
  Kit::setTextFont(*thankYou, Theme::sheetTitleFont);
  thankYou->setAlignment(Qt::AlignHCenter);
  thanksColumn->addWidget(thankYou);
  thanks_ = Kit::label({}, {.secondary = true, .wraps = true}, thanksPage);
  thanks_->setObjectName(QStringLiteral("thanks"));
  thanks_->setAlignment(Qt::AlignHCenter);
  thanksColumn->addWidget(thanks_);
  auto* done = new QPushButton(QStringLiteral("Done"), thanksPage);
  done->setObjectName(QStringLiteral("done"));
  connect(done, &QPushButton::clicked, this, &QDialog::accept);
  thanksColumn->addWidget(done, 0, Qt::AlignHCenter);
  pages_->addWidget(thanksPage);
}

// Reads the fields as they stand at the moment of the call. Message and email are passed on as
// typed, with no trimming here.
FeedbackDraft FeedbackView::draft() const {
  return {.kind = static_cast<FeedbackDraft::Kind>(kinds_->chosen()),
          .message = message_->toPlainText().toStdString(),
          .email = email_->text().toStdString()};
}

void FeedbackView::send() {
  const FeedbackDraft written = draft();
  // The note is checked before the endpoint and before the sending state begins, so a rejected
  // draft leaves Send enabled and only changes the error text.
  if (const auto problem = written.problem()) return showError(*problem);
  if (!setup_.endpoint) return;
  error_->hide();
  // Comes before the call below, so that a callback made at once, from inside send, still ends
  // with the sending label hidden and not left showing.
  sendingChanged(true);
  // The dialog may be destroyed before the answer comes. The QPointer then turns null and the
  // result is dropped; a captured this would be left dangling.
  QPointer<FeedbackView> self(this);
  setup_.send(written, *setup_.endpoint, [self, written](FeedbackResult result) {
    if (!self) return;
    self->sendingChanged(false);
    switch (result) {
      case FeedbackResult::sent:
        return self->showThanks();
      case FeedbackResult::rateLimited:
        return self->showError("That's a few in a row. Try again in ten minutes.");
      case FeedbackResult::failed:
        // With no support address this reads "Couldn't send it. Check you're online, and try
        // again."; with one, the second half offers the address instead.
        return self->showError("Couldn't send it. Check you're online" +
                               (self->setup_.supportEmail ? ", or email " + *self->setup_.supportEmail + "."
                                                          : std::string(", and try again.")));
    }
  });
}

void FeedbackView::sendingChanged(bool sending) {
  spinner_->setVisible(sending);
  // The end of a send must not enable the button by itself: with no endpoint it stays disabled
  // even when sending is false.
  send_->setEnabled(!sending && setup_.endpoint.has_value());
}

void FeedbackView::showError(const std::string& sentence) {
  error_->setText(toQt(sentence));
  error_->show();
}

void FeedbackView::showThanks() {
  const std::string typed = email_->text().toStdString();
  // The trimmed view points into typed, which therefore has to stay alive until the sentence is
  // built. An email of nothing but spaces counts as none and gets the shorter text.
  const std::string_view address = text::trimmedSpacesAndTabs(typed);
  thanks_->setText(address.empty() ? QStringLiteral("It's been sent, and it will be read.")
                                   : toQt("It's been sent. If it needs a reply, it will come to " + std::string(address) +
                                        "."));
  // Index 1 is the thanks page because the constructor adds it after the form; adding pages in
  // another order would break this.
  pages_->setCurrentIndex(1);
}

}  // namespace brindlet
