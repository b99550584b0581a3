#pragma once
// The connected payment accounts, and the service that turns their new activity into trigger
// events. It keeps the accounts and their polling cursors in the payments file (never a key:
// keys live in the key store under the account's id), polls each account on its provider's
// schedule through the provider's adapter, hands every new event on as one "payment" trigger
// event, and keeps a status per account for the settings page.
//
// A serialised service (SerialService): its state is touched only on its own strand; callers
// await its operations from any executor. Polls, adding an account and replacing a key wait for
// the provider meanwhile, and other operations run in between. Made shared: a running poll keeps
// the monitor alive; the timer and the file's writer hold it weakly. The file is written on a
// thread of its own (a FileSaver), never on the strand.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include "async/cancellation.h"
#include "async/serial_service.h"
#include "payments/payment_account.h"
#include "payments/payment_cursor.h"
#include "payments/payment_request.h"
#include "model/run_record.h"
#include "secrets/secret_store.h"
#include "stores/file_saver.h"

namespace brindlet {

class PaymentAPI;

class PaymentsMonitor : public SerialService, public std::enable_shared_from_this<PaymentsMonitor> {
 public:
  // What the settings page shows of one account. Never saved.
  struct Status {
    // The last successful poll, or when the account was added or got a new key.
    std::optional<Timestamp> lastChecked{};
    // The date of the last event reported for it.
    std::optional<Timestamp> lastEvent{};
    // A sentence for the person; nothing while all is well.
    std::optional<std::string> problem{};
    // The person must act: a key rejected, not allowed to read, or missing, or the accounts
    // can't be saved.
    bool needsAttention = false;

    friend bool operator==(const Status&, const Status&) = default;
  };
  using Statuses = std::map<std::string, Status>;  // by account id

  // Called on the monitor's strand after each change the views should show; it must hand the
  // values on and never wait for the monitor.
  using ChangeCallback = std::function<void(const std::vector<PaymentAccount>& accounts,
                                            const Statuses& status)>;
  // Where new events go; called on the monitor's strand, once per event.
  using Emit = std::function<void(TriggerEvent event)>;

  // The wall clock that ticks read, and a sleep between ticks that throws CancelledError when
  // its token is cancelled.
  struct Clock {
    std::function<Timestamp()> now;
    std::function<asio::awaitable<void>(std::chrono::nanoseconds, CancellationToken)> sleep;

    static Clock system();
  };

  // Between two ticks while polling is on.
  static constexpr std::chrono::seconds period{20};
  // The shortest wait after a provider asked to slow down.
  static constexpr std::chrono::seconds slowDown{900};

  // Loads the payments file when one is given (a file that doesn't read whole gives no
  // accounts and is set aside at once, as JsonFile::loadOwn says, told to `unreadable`);
  // without one nothing is read or written. Starts with polling off.
  static std::shared_ptr<PaymentsMonitor> make(asio::any_io_executor executor,
                                               std::optional<std::filesystem::path> fileURL,
                                               std::shared_ptr<SecretStore> secrets,
                                               PaymentFetch fetch, Emit emit,
                                               Clock clock = Clock::system(),
                                               UnreadableFile::Tell unreadable = {});
  ~PaymentsMonitor();

  asio::awaitable<void> setOnChange(ChangeCallback callback);
  // In the order they were added.
  asio::awaitable<std::vector<PaymentAccount>> accounts();
  asio::awaitable<Statuses> status();
  // Shows sample accounts: replaces the accounts and statuses, saves nothing.
  asio::awaitable<void> preview(std::vector<PaymentAccount> accounts, Statuses status);

  // Tries the key (trimmed; an empty one is PaymentError::badKey) with one poll that reports
  // nothing, names the account (the label trimmed; else the provider's name for it, else the
  // provider's), numbered when another account has that name in any case, stores the key
  // and the account. The adapter's PaymentError or the store's SecretError pass on unchanged,
  // and then nothing changes.
  asio::awaitable<PaymentAccount> add(PaymentProvider provider, std::string label, std::string key,
                                      bool testMode, Timestamp now);
  // Tries and stores the new key; the account is polled at the next tick, from where it was.
  // An unknown id does nothing.
  asio::awaitable<void> replaceKey(std::string id, std::string key, bool testMode, Timestamp now);
  // A blank label, or one another account has in any case, changes nothing.
  asio::awaitable<void> rename(std::string id, std::string label);
  // Forgets the account, its cursor and its key; a poll of it under way reports nothing.
  asio::awaitable<void> remove(std::string id);
  // Polling on: a tick now and every period; off: no ticks (polls under way finish).
  asio::awaitable<void> configure(bool active);
  // Polls every account not already polling at once, whether polling is on or not.
  asio::awaitable<void> checkNow();

  // Returns once every save asked for so far has been written or has failed; its outcome then
  // waits on the strand. Blocks the calling thread: for shutting down, and for tests, never on
  // the monitor's strand.
  void flushSaves();

 private:
  struct Passkey {};

 public:
  PaymentsMonitor(Passkey, asio::any_io_executor executor,
                  std::optional<std::filesystem::path> fileURL, std::shared_ptr<SecretStore> secrets,
                  PaymentFetch fetch, Emit emit, Clock clock);

 private:
  static asio::awaitable<PaymentAccount> addAccount(std::shared_ptr<PaymentsMonitor> self,
                                                    PaymentProvider provider, std::string label,
                                                    std::string key, bool testMode, Timestamp now);
  static asio::awaitable<void> replaceAccountKey(std::shared_ptr<PaymentsMonitor> self, std::string id,
                                                 std::string key, bool testMode, Timestamp now);
  static asio::awaitable<void> forget(std::shared_ptr<PaymentsMonitor> self, std::string id);
  static asio::awaitable<void> pollAccount(std::shared_ptr<PaymentsMonitor> self,
                                           PaymentAccount account, Timestamp now);
  static asio::awaitable<void> tickEvery(std::weak_ptr<PaymentsMonitor> monitor, Clock clock,
                                         CancellationToken token);

  static FileSaver::Writer fileWriter(std::weak_ptr<PaymentsMonitor> monitor);

  void load(const UnreadableFile::Tell& unreadable);
  void tick(bool evenIfIdle);
  void saved(std::optional<std::string> failure);
  void update(const std::string& id, const Status& status);
  void save();
  void changed();
  Statuses shownStatuses() const;
  PaymentAccount* find(const std::string& id);
  std::string uniqueLabel(const std::string& base) const;
  Timestamp dueAfter(const PaymentAPI& api, Timestamp now) const;

  const std::optional<std::filesystem::path> fileURL_;
  const std::shared_ptr<SecretStore> secrets_;
  const PaymentFetch fetch_;
  const Emit emit_;
  const Clock clock_;

  std::vector<PaymentAccount> accounts_;
  Statuses status_;
  std::map<std::string, PaymentCursor> cursors_;
  std::map<std::string, Timestamp> nextDue_;
  std::set<std::string> polling_;
  ChangeCallback onChange_;
  bool active_ = false;
  std::optional<CancellationSource> timer_;  // while polling is on
  // Why the last save failed, until one succeeds: every account's status says so.
  std::optional<std::string> saveProblem_;
  std::unique_ptr<FileSaver> saver_;  // with a file only; set once, by make()
};

}  // namespace brindlet
