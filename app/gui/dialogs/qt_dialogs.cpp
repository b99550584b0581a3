/*
 * Runs an alert or a prompt as a coroutine on the main thread, whichever executor the caller is
 * on. The two member coroutines only carry their arguments over with `co_spawn`; the static ones
 * build the widgets, suspend in `answered` and read the answer from the widgets afterwards. The
 * dialogs are locals of those coroutines, so they last as long as the wait and the reading, then
 * go.
 */
#include "gui/dialogs/qt_dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <asio/co_spawn.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include "base/app_info.h"
#include "gui/dialogs/orderly_quit.h"
#include "gui/kit/message_box.h"
#include "gui/kit/plain_label.h"
#include "core/qt_text.h"

namespace brindlet {

namespace {

// Opens the dialog in front of whatever app is in front now and waits, on the main thread,
// until it is finished; gives its result. Cancelling rejects it (so does the quit, which closes
// every step's dialog: OrderlyQuit); a cancelled wait ends with CancelledError.
asio::awaitable<int> answered(QDialog& dialog, CancellationToken cancellation) {
  const auto executor = co_await asio::this_coro::executor;
  // Used as an event, not a clock: its expiry is the latest time there is, so the wait below ends
  // when something cancels it.
  asio::steady_timer finished(executor, asio::steady_timer::time_point::max());
  int result = QDialog::Rejected;
  // Let go before the timer does, however the wait ends.
  struct Disconnecting {
    // The slot writes to `result` and `finished`, which live in this coroutine's frame, while the
    // dialog belongs to the caller and outlives that frame. Left connected, a later signal would
    // reach destroyed locals.
    QMetaObject::Connection connection;
    ~Disconnecting() { QObject::disconnect(connection); }
  } const onFinished{QObject::connect(&dialog, &QDialog::finished, [&](int code) {
    // The code is stored before the wake-up. `cancel()` only queues the waiting coroutine, so it
    // goes on after this signal has returned and the dialog isn't destroyed inside its own
    // `finished`.
    result = code;
    finished.cancel();
  })};
  // The registration ends (waiting for a running callback) before the dialog goes.
  const CancellationRegistration onStop = cancellation.onCancel([&dialog] {
    // Queued, since a stop may come from another thread and widgets belong to the main one. The
    // rejection then runs once the main thread is free again, by which time the coroutine is
    // waiting on the timer and can be woken. If the dialog goes first, Qt drops the queued call.
    QMetaObject::invokeMethod(&dialog, [&dialog] { dialog.reject(); }, Qt::QueuedConnection);
  });
  OrderlyQuit::closesAtTheQuit(dialog);
  // Set before the dialog is shown: changing the flags of a visible window hides it.
  dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
  dialog.open();
  dialog.raise();
  dialog.activateWindow();
  // A cancelled timer completes with an error code. `as_tuple` hands it back as a value, so the
  // normal end of a dialog doesn't throw.
  co_await finished.async_wait(asio::experimental::as_tuple(asio::use_awaitable));
  // A stop and a person's Cancel both give `Rejected`; only the token tells them apart. A stop
  // therefore ends in the exception even if a button was pressed just before it.
  cancellation.checkCancelled();
  co_return result;
}

}  // namespace

asio::awaitable<std::string> QtDialogs::alert(std::string title, std::string message,
                                              std::vector<std::string> buttons, CancellationToken cancellation) {
  // The texts are moved into the new coroutine's own parameters, so they don't depend on the
  // caller's. Its result, or an exception such as the one for a cancelled run, comes out where the
  // caller awaits this.
  return asio::co_spawn(
      mainThread_,
      showAlert(std::move(title), std::move(message), std::move(buttons), std::move(cancellation)),
      asio::use_awaitable);
}

asio::awaitable<std::optional<std::string>> QtDialogs::prompt(std::string title, std::string message,
                                                              std::string initial, CancellationToken cancellation) {
  return asio::co_spawn(
      mainThread_,
      showPrompt(std::move(title), std::move(message), std::move(initial), std::move(cancellation)),
      asio::use_awaitable);
}

asio::awaitable<std::string> QtDialogs::showAlert(std::string title, std::string message,
                                                  std::vector<std::string> buttons, CancellationToken cancellation) {
  Kit::MessageBox box;
  box.setWindowTitle(toQt(AppInfo::name));
  box.setText(toQt(title));
  box.setInformativeText(toQt(message));
  std::vector<QAbstractButton*> added;
  // With one role for all buttons, the role can't say which was pressed. `added` therefore keeps
  // them in the order of `buttons`, and the same index leads from a button back to its title.
  for (const std::string& button : buttons) added.push_back(box.addButton(toQt(button), QMessageBox::AcceptRole));
  if (!added.empty()) box.setDefaultButton(static_cast<QPushButton*>(added.front()));
  co_await answered(box, std::move(cancellation));
  // The clicked button decides, not the dialog's result code. With buttons "Keep" and "Replace", a
  // click on the second matches `added[1]` and gives "Replace". A box closed without a click
  // matches none and gives the empty string.
  for (std::size_t i = 0; i < added.size(); ++i) {
    if (box.clickedButton() == added[i]) co_return buttons[i];
  }
  co_return std::string();
}

asio::awaitable<std::optional<std::string>> QtDialogs::showPrompt(std::string title, std::string message,
                                                                  std::string initial,
                                                                  CancellationToken cancellation) {
  QDialog dialog;
  dialog.setWindowTitle(toQt(AppInfo::name));
  // The widgets below are made without a parent; the dialog takes them over as they enter its
  // layout and destroys them with itself.
  auto* layout = new QVBoxLayout(&dialog);
  auto* heading = Kit::label(toQt(title.empty() ? std::string(AppInfo::name) : title));
  // Only its weight is its own: it takes the rest from the dialog, as the desktop's font changes.
  QFont bold;
  bold.setBold(true);
  heading->setFont(bold);
  layout->addWidget(heading);
  if (!message.empty()) {
    auto* text = Kit::label(toQt(message));
    text->setWordWrap(true);
    layout->addWidget(text);
  }
  auto* field = new QLineEdit(toQt(initial));
  field->setMinimumWidth(280);
  layout->addWidget(field);
  auto* answers = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  answers->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  answers->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
  layout->addWidget(answers);
  // The button box only reports clicks. These two connections turn them into the result code that
  // `answered` returns.
  QObject::connect(answers, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(answers, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  field->setFocus();
  const int result = co_await answered(dialog, std::move(cancellation));
  // No answer and an empty answer differ: Cancel gives `nullopt`, while OK on a cleared field
  // gives an empty string.
  if (result != QDialog::Accepted) co_return std::nullopt;
  co_return field->text().toStdString();
}

}  // namespace brindlet
