/*
 * Lays the accounts page out once, then only shows, hides and updates its parts. What the user
 * does goes to the payments object or the application object, and the page follows when their
 * signals arrive: refresh() switches between the empty view and the heading, sets the notice and
 * brings the cards in line with the accounts. Cards are kept by account id, so a card and the text
 * being typed in it survive a refresh. Sheets and the removal question open without blocking and
 * delete themselves when closed.
 */
#include "gui/settings/accounts_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/application/app_model.h"
#include "core/qt_text.h"
#include "core/settings/account_texts.h"
#include "gui/kit/filled_button.h"
#include "gui/kit/layouts.h"
#include "gui/kit/message_box.h"
#include "gui/kit/plain_label.h"
#include "gui/kit/symbol_label.h"
#include "gui/kit/symbol_tint.h"
#include "gui/kit/text_font.h"
#include "gui/settings/account_card.h"
#include "gui/settings/add_account_sheet.h"
#include "gui/settings/page_parts.h"
#include "gui/settings/settings_panel.h"
#include "gui/theme/colors.h"
#include "gui/theme/fonts.h"
#include "gui/theme/metrics.h"

namespace brindlet {

namespace Space = Theme::Metrics::Space;

namespace {

using PageParts::titleFont;

// The title is also the accessible name. A null `symbol` gives a button with text only.
QPushButton* symbolButton(const QString& title, const char* symbol, const QString& objectName, QWidget* parent) {
  auto* made = new QPushButton(title, parent);
  made->setObjectName(objectName);
  made->setAccessibleName(title);
  if (symbol) {
    showSymbol(*made, symbol, 16, Theme::Semantic::primaryText);
  }
  return made;
}

// "No Accounts Yet": what the page shows before any account is connected.
QWidget* emptyView(QWidget* parent, QPushButton* connectButton) {
  auto* view = new QWidget(parent);
  view->setObjectName(QStringLiteral("no-accounts"));
  view->setMinimumHeight(260);
  auto* column = new QVBoxLayout(view);
  column->setAlignment(Qt::AlignCenter);
  column->setSpacing(Space::regular);
  auto* icon = Kit::label(view);
  showSymbol(*icon, "creditcard", 40, Theme::Semantic::secondaryText);
  icon->setAlignment(Qt::AlignCenter);
  column->addWidget(icon);
  auto* title = Kit::label(QStringLiteral("No Accounts Yet"), view);
  Kit::setTextFont(*title, titleFont);
  title->setAlignment(Qt::AlignCenter);
  column->addWidget(title);
  auto* description = Kit::label(
      QStringLiteral("Connect Stripe, Paddle, Polar, Creem or Dodo Payments, and a macro can start whenever you're "
                     "paid, refunded or disputed."),
      view);
  description->setWordWrap(true);
  description->setAlignment(Qt::AlignCenter);
  description->setForegroundRole(QPalette::PlaceholderText);
  column->addWidget(description);
  connectButton->setDefault(true);
  Kit::fillWithBrand(*connectButton);
  // Adding the button to this layout makes it a child of the view, whatever parent it was made
  // with. So it hides together with the view, and the page can find it by searching the view's
  // children.
  column->addWidget(connectButton, 0, Qt::AlignCenter);
  return view;
}

}  // namespace

AccountsPage::AccountsPage(AppModel& model, QWidget* parent)
    : QScrollArea(parent), model_(model), payments_(model.payments()), cardList_(new QVBoxLayout()), notice_(nullptr) {
  setObjectName(QStringLiteral("accounts-page"));
  setAccessibleName(QStringLiteral("Accounts"));
  QVBoxLayout* column = PageParts::column(*this, Space::large);
  // A scroll area moves its content widget, so the page's parts are made children of the column's
  // holder and not of the page itself.
  QWidget* columnHolder = column->parentWidget();

  empty_ = emptyView(columnHolder, symbolButton(QStringLiteral("Connect an Account\u2026"), nullptr,
                                          QStringLiteral("connect-first"), columnHolder));
  // emptyView() hands back just the view, so the button is looked up by its object name. The name
  // must match the one given above, or the lookup gives null and the button does nothing.
  connect(empty_->findChild<QPushButton*>(QStringLiteral("connect-first")), &QPushButton::clicked, this,
          [this] { connectAccount(); });
  column->addWidget(empty_);

  heading_ = new QWidget(columnHolder);
  auto* headingRow = Kit::row(heading_);
  auto* title = Kit::label(QStringLiteral("Payment Accounts"), heading_);
  Kit::setTextFont(*title, titleFont);
  headingRow->addWidget(title);
  headingRow->addStretch(1);
  QPushButton* check = symbolButton(QStringLiteral("Check Now"), "arrow.clockwise", QStringLiteral("check-now"), heading_);
  check->setToolTip(QStringLiteral("Ask every account what's new now"));
  // No result is read here. The cards change when the payments object signals a new status.
  connect(check, &QPushButton::clicked, this, [this] { payments_.check(); });
  headingRow->addWidget(check);
  QPushButton* add = symbolButton(QStringLiteral("Connect an Account"), "plus", QStringLiteral("connect-account"), heading_);
  connect(add, &QPushButton::clicked, this, [this] { connectAccount(); });
  headingRow->addWidget(add);
  column->addWidget(heading_);

  cardList_->setSpacing(Space::large);
  // The cards get a layout of their own, so an account's index in the list is also its card's
  // index in the layout; reconcileCards() relies on that.
  column->addLayout(cardList_);

  notice_ = new SettingsPanel(SettingsPanel::Fill::wash, 0.05, columnHolder);
  notice_->setObjectName(QStringLiteral("nothing-checked"));
  auto* noticeRow = new QHBoxLayout(notice_);
  noticeRow->setContentsMargins(Kit::margins(Space::loose));
  noticeRow->setSpacing(Space::roomy);
  auto* notice = new SymbolLabel(
      "moon.zzz.fill", "Nothing is being checked yet, because no switched-on macro starts from Payment Activity.",
      Theme::TextStyle::callout, notice_);
  noticeRow->addWidget(notice, 1);
  QPushButton* makeOne = symbolButton(QStringLiteral("Make One"), nullptr, QStringLiteral("make-one"), notice_);
  connect(makeOne, &QPushButton::clicked, this, [this] { model_.create(MacroTemplate::paid()); });
  noticeRow->addWidget(makeOne);
  column->addWidget(notice_);

  auto* promise = new QWidget(columnHolder);
  promise->setObjectName(QStringLiteral("key-promise"));
  auto* promiseColumn = new QVBoxLayout(promise);
  promiseColumn->setContentsMargins(0, Space::medium, 0, 0);
  promiseColumn->setSpacing(Space::close);
  auto* promiseTitle = new SymbolLabel("lock.fill", "Where your keys are kept", Theme::TextStyle::body, promise);
  Kit::setTextFont(*promiseTitle->text(), Theme::TextStyle::body, QFont::DemiBold);
  promiseTitle->setSecondary(false);
  promiseColumn->addWidget(promiseTitle);
  auto* promiseText = Kit::label(toQt(AccountTexts::promise()), promise);
  promiseText->setWordWrap(true);
  Kit::setTextFont(*promiseText, Theme::TextStyle::callout);
  promiseText->setForegroundRole(QPalette::PlaceholderText);
  promiseColumn->addWidget(promiseText);
  column->addWidget(promise);
  column->addStretch(1);

  // A card shows its account and its status together, so either signal runs the full refresh. A
  // change to the macros can only affect the notice, so the cards are left alone then.
  connect(&payments_, &PaymentAccounts::accountsChanged, this, [this] { refresh(); });
  connect(&payments_, &PaymentAccounts::statusChanged, this, [this] { refresh(); });
  connect(&model_, &AppModel::macroListChanged, this, [this] { showNotice(); });
  // Sets the first state, as the signals only tell of later changes. It comes last because it uses
  // the empty view, the heading, the card list and the notice.
  refresh();
}

void AccountsPage::refresh() {
  const auto& accounts = payments_.accounts();
  empty_->setVisible(accounts.empty());
  heading_->setVisible(!accounts.empty());
  showNotice();
  reconcileCards();
}

void AccountsPage::showNotice() {
  // Depends on the accounts as well as on the macros using them, so it has to run again when
  // either changes.
  notice_->setVisible(AccountTexts::nothingIsChecked(payments_.accounts(), payments_.macrosUsing()));
}

// One card per account id, in the accounts' order, updated in place.
void AccountsPage::reconcileCards() {
  const auto& accounts = payments_.accounts();
  // Matched cards move from cards_ to `kept`, so what is left in cards_ afterwards has no account
  // any more. With cards A, B and accounts B, C: B's card is moved to index 0, giving B, A; C's
  // new card goes in at 1, giving B, C, A; then A's is taken out and deleted.
  std::map<std::string, AccountCard*> kept;
  for (std::size_t index = 0; index < accounts.size(); ++index) {
    const PaymentAccount& account = accounts[index];
    AccountCard* card = nullptr;
    if (auto found = cards_.find(account.id); found != cards_.end()) {
      card = found->second;
      cards_.erase(found);
    } else {
      // The callbacks hold a copy of the id, because `account` refers into a list that may have
      // changed by the time a button is clicked. They look the account up again at the click, so
      // they use its current data and do nothing if it is gone.
      const std::string id = account.id;
      AccountCard::Actions actions{
          .replace =
              [this, id] {
                for (const PaymentAccount& shown : payments_.accounts()) {
                  if (shown.id == id) replaceKey(shown);
                }
              },
          .remove =
              [this, id] {
                for (const PaymentAccount& shown : payments_.accounts()) {
                  if (shown.id == id) confirmRemoval(shown);
                }
              },
          .rename = [this, id](std::string name) { payments_.rename(id, std::move(name)); },
      };
      // widget() is the scrolled content. The clock is passed as a function so that the card gets
      // the current time at each tick.
      card = new AccountCard(std::move(actions), [this] { return model_.now(); }, widget());
    }
    // A new card isn't in the layout, so indexOf() gives -1 and it is inserted. A card already in
    // its place isn't touched.
    if (cardList_->indexOf(card) != static_cast<int>(index)) {
      cardList_->removeWidget(card);
      cardList_->insertWidget(static_cast<int>(index), card);
    }
    const auto status = payments_.status().find(account.id);
    // An account without an entry in the status map is shown with a default status.
    card->show(account, status == payments_.status().end() ? PaymentsMonitor::Status{} : status->second);
    kept.emplace(account.id, card);
  }
  for (auto& [id, gone] : cards_) {
    cardList_->removeWidget(gone);
    // Deleting later lets an event handler of the card that is still running finish first.
    gone->deleteLater();
  }
  cards_ = std::move(kept);
}

void AccountsPage::connectAccount() {
  auto* sheet = new AddAccountSheet(payments_, std::nullopt, this);
  // open() returns at once, so the sheet can't live on the stack, and no pointer to it is kept:
  // closing it is what frees it.
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  sheet->open();
}

void AccountsPage::replaceKey(const PaymentAccount& account) {
  // The sheet gets its own copy of the account, so the reference only has to hold during this
  // call. Passing an account is what makes the sheet replace a key instead of adding an account.
  auto* sheet = new AddAccountSheet(payments_, account, this);
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  sheet->open();
}

void AccountsPage::confirmRemoval(const PaymentAccount& account) {
  auto* confirm = new Kit::MessageBox(this);
  confirm->setObjectName(QStringLiteral("confirm-removal"));
  confirm->setIcon(Kit::MessageBox::Warning);
  confirm->setWindowTitle(toQt(AccountTexts::removalTitle(account)));
  confirm->setText(toQt(AccountTexts::removalTitle(account)));
  confirm->setStandardButtons(Kit::MessageBox::Cancel);
  confirm->setInformativeText(toQt(AccountTexts::removalMessage(account.provider)));
  QPushButton* remove = confirm->addButton(QStringLiteral("Remove and Delete Its Key"), Kit::MessageBox::DestructiveRole);
  remove->setObjectName(QStringLiteral("remove-and-delete"));
  confirm->setAttribute(Qt::WA_DeleteOnClose);
  // Copied because the box is answered after this function has returned, when the reference may no
  // longer hold.
  const std::string id = account.id;
  connect(confirm, &Kit::MessageBox::buttonClicked, this, [this, remove, id](QAbstractButton* clicked) {
    // Only the destructive button removes the account; Cancel, or closing the box, leaves it as it
    // is.
    if (clicked == remove) payments_.remove(id);
  });
  // Qt doesn't apply a new modality to a window that is already showing, so this comes before
  // open().
  confirm->setWindowModality(Qt::WindowModal);
  confirm->open();
}

}  // namespace brindlet
