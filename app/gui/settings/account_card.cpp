/*
 * Shows one payment account and stays in step with the last account and status handed to it.
 * show() stores copies of both, so the timer can rewrite the status line later from those copies
 * and the current time, without asking anything else. The card changes no account itself: its
 * buttons and the end of name editing call the callbacks it was given, and new data comes back in
 * through show() or showLabel(). An empty id in the stored account means show() has not run yet.
 */
#include "gui/settings/account_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/settings/account_texts.h"
#include "gui/kit/divider.h"
#include "gui/kit/icon_badge.h"
#include "gui/kit/layouts.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/symbol_label.h"
#include "gui/kit/text_aligned_field.h"
#include "gui/kit/text_font.h"
#include "gui/kit/text_tint.h"
#include "gui/settings/settings_panel.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"
#include "payments/payment_apis.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

// Ends editing on Return as well as when focus leaves: both ask for the rename.
class NameField final : public QLineEdit {
 public:
  explicit NameField(std::function<void()> ended, QWidget* parent) : QLineEdit(parent), ended_(std::move(ended)) {
    connect(this, &QLineEdit::returnPressed, this, [this] {
      // With focus, Return only gives the focus up, and the focus-out event then makes the one
      // call to ended_; calling it here as well would ask for the same rename twice. Without focus
      // no such event would follow, so the callback is called directly.
      if (hasFocus()) {
        clearFocus();  // which ends editing
      } else {
        ended_();
      }
    });
  }

 protected:
  // Any loss of focus counts, also when the whole window is deactivated. The text isn't compared
  // with the old one, so the rename can be asked for with an unchanged name.
  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    ended_();
  }

 private:
  std::function<void()> ended_;
};

// The provider and the key's ending under the name, and the dot between them.
constexpr Kit::LabelStyle detailStyle{.text = Theme::TextStyle::callout, .secondary = true};

}  // namespace

// Members are initialised in the order the class declares them, so panel_ must stay declared
// before the widgets that take it as their parent. The name field's callback reads name_ when it
// runs, not when it is made, so it can be handed over while name_ is still being set. All three
// actions are called unchecked and must be filled in: an empty std::function throws.
AccountCard::AccountCard(Actions actions, std::function<Timestamp()> now, QWidget* parent)
    : QWidget(parent),
      actions_(std::move(actions)),
      now_(std::move(now)),
      panel_(new SettingsPanel(SettingsPanel::Fill::card, 0, this)),
      badge_(new IconBadge("creditcard.fill", Theme::ThemeColor::indigo, 36, panel_)),
      name_(new NameField([this] { actions_.rename(name_->text().toStdString()); }, panel_)),
      provider_(Kit::label({}, detailStyle, panel_)),
      keyEnding_(Kit::label({}, detailStyle, panel_)),
      testMark_(Kit::label(QStringLiteral("Test"), panel_)),
      statusLine_(new SymbolLabel("checkmark.circle.fill", "", Theme::TextStyle::callout, panel_)) {
  setObjectName(QStringLiteral("account-card"));
  auto* outer = Kit::column(this);
  outer->addWidget(panel_);

  auto* column = new QVBoxLayout(panel_);
  column->setContentsMargins(Kit::margins(Space::large));
  column->setSpacing(Space::roomy);
  auto* top = new QHBoxLayout();
  top->setSpacing(Space::roomy);
  top->addWidget(badge_);

  auto* naming = new QVBoxLayout();
  naming->setSpacing(Space::hairline);
  name_->setObjectName(QStringLiteral("account-name"));
  name_->setAccessibleName(QStringLiteral("Name"));
  name_->setPlaceholderText(QStringLiteral("Name"));
  name_->setFrame(false);
  Kit::setTextFont(*name_, Theme::TextStyle::body, QFont::DemiBold);
  name_->setToolTip(QStringLiteral("Click to rename. A macro can ask for one account by this name."));
  // The field lines its text up with the provider under it, not its box.
  Kit::addTextAligned(*naming, name_);
  auto* detail = new QHBoxLayout();
  detail->setSpacing(Space::close);
  detail->addWidget(provider_);
  detail->addWidget(Kit::label(QStringLiteral("\u00b7"), detailStyle, panel_));
  keyEnding_->setObjectName(QStringLiteral("key-ending"));
  detail->addWidget(keyEnding_);
  testMark_->setObjectName(QStringLiteral("test-mark"));
  Kit::tintText(*testMark_, Theme::ThemeColor::orange);
  Kit::setTextFont(*testMark_, Theme::TextStyle::caption, QFont::Bold);
  testMark_->setContentsMargins(Kit::margins(Space::close, Space::hairline));
  detail->addWidget(testMark_);
  detail->addStretch(1);
  naming->addLayout(detail);
  // The stretch gives the names the spare width, which pushes both buttons to the right edge.
  top->addLayout(naming, 1);

  auto* replace = new QPushButton(QStringLiteral("Replace Key\u2026"), panel_);
  replace->setObjectName(QStringLiteral("replace-key"));
  connect(replace, &QPushButton::clicked, this, [this] { actions_.replace(); });
  auto* remove = new QPushButton(QStringLiteral("Remove"), panel_);
  remove->setObjectName(QStringLiteral("remove-account"));
  connect(remove, &QPushButton::clicked, this, [this] { actions_.remove(); });
  top->addWidget(replace);
  top->addWidget(remove);
  column->addLayout(top);

  auto* divider = new Kit::Divider(panel_);
  column->addWidget(divider);
  statusLine_->setObjectName(QStringLiteral("account-status"));
  column->addWidget(statusLine_);

  // 30'000 ms is 30 seconds. The summary depends on the current time, so its words can go out of
  // date although no new status has come; a tick only rewrites the line and starts no check.
  tick_.setInterval(30'000);
  connect(&tick_, &QTimer::timeout, this, [this] { refreshStatus(); });
  tick_.start();
}

void AccountCard::show(const PaymentAccount& account, const PaymentsMonitor::Status& status) {
  // Must be read before account_ is overwritten. The first call writes the label whatever has
  // focus; later calls leave a focused field alone, so a status that arrives in the middle of
  // typing doesn't wipe out the new name.
  const bool first = account_.id.empty();
  account_ = account;
  status_ = status;
  setAccessibleName(QString::fromStdString(account.label));
  if (first || !name_->hasFocus()) showLabel(account.label);
  badge_->setSymbol("creditcard.fill", AccountTexts::tint(account.provider));
  provider_->setText(QString::fromStdString(std::string(name(account.provider))));
  keyEnding_->setText(QString::fromStdString(AccountTexts::keyEnding(account)));
  testMark_->setVisible(account.testMode);
  // The card is reused for later statuses, so nullopt is passed on purpose to take away an alert
  // set by an earlier call.
  panel_->setAlert(status.needsAttention ? std::optional(Theme::ThemeColor::orange) : std::nullopt);
  // Reads account_ and status_, so it comes after both are stored. Without it a new status could
  // wait up to 30 seconds for the next tick.
  refreshStatus();
}

void AccountCard::showLabel(const std::string& label) {
  const QString text = QString::fromStdString(label);
  // Setting even the same text would move the cursor to the end and drop the selection and the
  // undo history, so the field is written only when the text differs. Focus isn't looked at here;
  // show() does that before it calls.
  if (name_->text() != text) name_->setText(text);
}

void AccountCard::refreshStatus() {
  // A problem takes the place of the summary. One that needs attention gets the orange triangle,
  // matching the panel's alert; any other gets the connection symbol without a tint.
  if (status_.problem) {
    const std::string& problem = *status_.problem;
    if (status_.needsAttention) {
      statusLine_->set("exclamationmark.triangle.fill", problem, Theme::ThemeColor::orange);
    } else {
      statusLine_->set("wifi.exclamationmark", problem, std::nullopt);
    }
    return;
  }
  const auto interval = PaymentAPIs::api(account_.provider).interval();
  statusLine_->set("checkmark.circle.fill", AccountTexts::summary(status_, interval, now_()), std::nullopt);
}

}  // namespace brindlet
