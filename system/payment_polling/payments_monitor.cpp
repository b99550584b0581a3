/*
 * Polls payment accounts on a strand and turns what the providers report as new into trigger
 * events. A tick starts one coroutine for each account that is due and not being polled; it
 * fetches the key, asks the provider from the account's cursor, stores the new cursor, emits the
 * events and updates the status. Other operations may run at a co_await, so code after one looks
 * the account up again by id instead of keeping a pointer. Lasting changes go through save(),
 * which gives the file's text to the saver and calls the change callback; the write's outcome is
 * posted back to the strand.
 */
#include "payment_polling/payments_monitor.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/post.hpp>

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <utility>

#include "async/sleep.h"
#include "base/uuid.h"
#include "builtins/triggers/triggers.h"
#include "model/json.h"
#include "payments/payment_apis.h"
#include "payments/payment_error.h"
#include "stores/json_file.h"
#include "text/text.h"

namespace brindlet {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view missingKey = "Its key is no longer in your keyring. Enter the key again.";

std::string trimmed(std::string_view text) { return std::string(text::trimmedWhitespaceAndNewlines(text)); }

// The accounts and cursors of a payments file; nothing unless every one of them reads.
struct Saved {
  std::vector<PaymentAccount> accounts;
  std::map<std::string, PaymentCursor> cursors;
};

// One entry that doesn't read rejects the whole value: the next save writes only what is in
// memory, so a skipped entry would be lost. Accounts and cursors aren't matched with each other;
// pollAccount() copes with an account that has no cursor.
std::optional<Saved> decodeSaved(const Value& value) {
  const Value* accounts = value.find("accounts");
  const Value* cursors = value.find("cursors");
  if (!accounts || !accounts->isList() || !cursors || !cursors->isDict()) return std::nullopt;
  Saved saved;
  for (const Value& entry : *accounts->listPayload()) {
    auto account = PaymentAccount::fromValue(entry);
    if (!account) return std::nullopt;
    saved.accounts.push_back(std::move(*account));
  }
  for (const auto& [id, entry] : *cursors->dictPayload()) {
    auto cursor = PaymentCursor::fromValue(entry);
    if (!cursor) return std::nullopt;
    saved.cursors.emplace(id, std::move(*cursor));
  }
  return saved;
}

// The two names must stay those decodeSaved() looks for. Statuses and due times are left out, so
// after a restart the accounts count as due at the first tick.
Value encodeSaved(const std::vector<PaymentAccount>& accounts,
                  const std::map<std::string, PaymentCursor>& cursors) {
  Value::List accountList;
  for (const PaymentAccount& account : accounts) accountList.push_back(account.toValue());
  Value::Dict cursorDict;
  for (const auto& [id, cursor] : cursors) cursorDict.emplace(id, cursor.toValue());
  return Value::dict({{"accounts", std::move(accountList)}, {"cursors", std::move(cursorDict)}});
}

// A reason as the middle of a sentence.
std::string midSentenceReason(const std::exception& error) {
  // "Disk full." becomes "Disk full"; saved() puts its own full stop after it.
  std::string reason = error.what();
  while (!reason.empty() && reason.back() == '.') reason.pop_back();
  return reason;
}

}  // namespace

PaymentsMonitor::Clock PaymentsMonitor::Clock::system() {
  return {[] { return std::chrono::system_clock::now(); }, sleepFor};
}

std::shared_ptr<PaymentsMonitor> PaymentsMonitor::make(asio::any_io_executor executor,
                                                       std::optional<fs::path> fileURL,
                                                       std::shared_ptr<SecretStore> secrets,
                                                       PaymentFetch fetch, Emit emit, Clock clock,
                                                       UnreadableFile::Tell unreadable) {
  auto monitor = std::make_shared<PaymentsMonitor>(Passkey{}, std::move(executor), std::move(fileURL),
                                                   std::move(secrets), std::move(fetch),
                                                   std::move(emit), std::move(clock));
  // Runs on the caller's thread without the strand, as nobody else holds the monitor yet.
  monitor->load(unreadable);
  // Made here and not in the constructor, because the writer needs a weak pointer to a monitor
  // that a shared_ptr already owns.
  if (monitor->fileURL_) monitor->saver_ = std::make_unique<FileSaver>(fileWriter(monitor));
  return monitor;
}

PaymentsMonitor::PaymentsMonitor(Passkey, asio::any_io_executor executor,
                                 std::optional<fs::path> fileURL, std::shared_ptr<SecretStore> secrets,
                                 PaymentFetch fetch, Emit emit, Clock clock)
    : SerialService(std::move(executor)),
      fileURL_(std::move(fileURL)),
      secrets_(std::move(secrets)),
      fetch_(std::move(fetch)),
      emit_(std::move(emit)),
      clock_(std::move(clock)) {}

PaymentsMonitor::~PaymentsMonitor() {
  // The timer loop holds the monitor weakly, so it may be asleep at this point; cancelling ends
  // its sleep instead of leaving it to run out the period.
  if (timer_) timer_->cancel();
}

void PaymentsMonitor::flushSaves() {
  // Reads saver_ off the strand, which works because make() sets it before handing the monitor out
  // and nothing replaces it later.
  if (saver_) saver_->flush();
}

// ---- Operations, each run on the strand ----

asio::awaitable<void> PaymentsMonitor::setOnChange(ChangeCallback callback) {
  // The new callback isn't called for the present state, only from the next change on.
  return onStrand(shared_from_this(), [callback = std::move(callback)](PaymentsMonitor& self) {
    self.onChange_ = callback;
  });
}

asio::awaitable<std::vector<PaymentAccount>> PaymentsMonitor::accounts() {
  return onStrand(shared_from_this(), [](PaymentsMonitor& self) { return self.accounts_; });
}

asio::awaitable<PaymentsMonitor::Statuses> PaymentsMonitor::status() {
  return onStrand(shared_from_this(), [](PaymentsMonitor& self) { return self.shownStatuses(); });
}

asio::awaitable<void> PaymentsMonitor::preview(std::vector<PaymentAccount> accounts, Statuses status) {
  auto show = [accounts = std::move(accounts), status = std::move(status)](PaymentsMonitor& self) {
    self.accounts_ = accounts;
    self.status_ = status;
    self.changed();
  };
  return onStrand(shared_from_this(), std::move(show));
}

asio::awaitable<PaymentAccount> PaymentsMonitor::add(PaymentProvider provider, std::string label,
                                                     std::string key, bool testMode, Timestamp now) {
  // Captured by value because the lambda runs later, on the strand. The static coroutine takes its
  // own copies and a shared_ptr, so its data and the monitor last across its waits.
  auto adding = [=](PaymentsMonitor& self) {
    return addAccount(self.shared_from_this(), provider, label, key, testMode, now);
  };
  return onStrand(shared_from_this(), std::move(adding));
}

asio::awaitable<void> PaymentsMonitor::replaceKey(std::string id, std::string key, bool testMode,
                                                  Timestamp now) {
  auto replacing = [=](PaymentsMonitor& self) {
    return replaceAccountKey(self.shared_from_this(), id, key, testMode, now);
  };
  return onStrand(shared_from_this(), std::move(replacing));
}

asio::awaitable<void> PaymentsMonitor::rename(std::string id, std::string label) {
  auto relabel = [id = std::move(id), label = std::move(label)](PaymentsMonitor& self) {
    PaymentAccount* account = self.find(id);
    if (!account) return;
    const std::string newLabel = trimmed(label);
    // The account itself is left out of the comparison, so changing "shop" to "Shop" is allowed.
    // Unlike add(), a taken name is refused here, not numbered.
    const bool taken = std::any_of(self.accounts_.begin(), self.accounts_.end(), [&](const auto& other) {
      return other.id != id && text::caseInsensitiveEqual(other.label, newLabel);
    });
    if (newLabel.empty() || taken) {
      // Nothing was stored, but the callback still runs, so a view that shows the typed label gets
      // the kept one back.
      self.changed();
      return;
    }
    account->label = newLabel;
    self.save();
  };
  return onStrand(shared_from_this(), std::move(relabel));
}

asio::awaitable<void> PaymentsMonitor::remove(std::string id) {
  auto removing = [id = std::move(id)](PaymentsMonitor& self) { return forget(self.shared_from_this(), id); };
  return onStrand(shared_from_this(), std::move(removing));
}

asio::awaitable<void> PaymentsMonitor::configure(bool active) {
  auto switchTo = [active](PaymentsMonitor& self) {
    // Without this, a second call with true would restart the timer and tick again at once.
    if (self.active_ == active) return;
    self.active_ = active;
    if (self.timer_) self.timer_->cancel();
    self.timer_.reset();
    if (!active) return;
    // A new source for each start, since the old one stays cancelled. The loop gets a weak pointer
    // so that it doesn't keep the monitor alive, and detached drops the CancelledError that ends
    // it.
    self.timer_.emplace();
    asio::co_spawn(self.strand(), tickEvery(self.weak_from_this(), self.clock_, self.timer_->token()),
                   asio::detached);
  };
  return onStrand(shared_from_this(), std::move(switchTo));
}

asio::awaitable<void> PaymentsMonitor::checkNow() {
  return onStrand(shared_from_this(), [](PaymentsMonitor& self) {
    // An account with no due time counts as due, so this also cuts short the wait after a rate
    // limit.
    self.nextDue_.clear();
    self.tick(true);
  });
}

// ---- Adding, replacing a key, removing ----

asio::awaitable<PaymentAccount> PaymentsMonitor::addAccount(std::shared_ptr<PaymentsMonitor> self,
                                                            PaymentProvider provider, std::string label,
                                                            std::string key, bool testMode, Timestamp now) {
  key = trimmed(key);
  if (key.empty()) throw PaymentError::badKey();
  const PaymentAPI& api = PaymentAPIs::api(provider);

  // The trial poll primes the cursor: what the account holds already is never reported.
  PaymentCursor fresh = PaymentCursor::fresh(now);
  const PaymentPoll trial = co_await api.poll(key, testMode, std::move(fresh), now, self->fetch_);

  std::string base = trimmed(label);
  if (base.empty()) {
    const std::optional<std::string> named = co_await api.accountName(key, testMode, self->fetch_);
    base = named && !named->empty() ? *named : std::string(name(provider));
  }

  const std::string id = Uuid::random().string();
  // The key is stored before the account is listed: if the store throws, no account is left
  // without a key, and no tick can find the account before its key is there.
  co_await self->secrets_->set(key, id);

  // The label is made unique after the last co_await, so that an account added during the waits is
  // taken into account.
  PaymentAccount account{id, provider, self->uniqueLabel(base), testMode, PaymentAccount::hint(key)};
  self->accounts_.push_back(account);
  self->cursors_[id] = trial.cursor;
  self->status_[id] = Status{.lastChecked = now};
  // The trial counts as the first poll, so the next is due one interval after it and not at the
  // next tick.
  self->nextDue_[id] = self->dueAfter(api, now);
  self->save();
  co_return account;
}

asio::awaitable<void> PaymentsMonitor::replaceAccountKey(std::shared_ptr<PaymentsMonitor> self,
                                                         std::string id, std::string key, bool testMode,
                                                         Timestamp now) {
  const PaymentAccount* before = self->find(id);
  if (!before) co_return;
  // Copied now, because the pointer may dangle after a co_await, when accounts_ can have changed.
  const PaymentProvider provider = before->provider;
  key = trimmed(key);
  if (key.empty()) throw PaymentError::badKey();

  co_await PaymentAPIs::check(provider, key, testMode, now, self->fetch_);
  co_await self->secrets_->set(key, id);

  PaymentAccount* account = self->find(id);
  if (!account) {
    // Removed meanwhile: its new key must not stay behind.
    co_await self->secrets_->remove(id);
    co_return;
  }
  account->testMode = testMode;
  account->keyHint = PaymentAccount::hint(key);
  const auto previous = self->status_.find(id);
  // A new Status clears the old key's problem and keeps only the date of the last event. The
  // cursor isn't touched, so polling goes on from where the old key stopped.
  self->status_[id] = Status{
      .lastChecked = now, .lastEvent = previous == self->status_.end() ? std::nullopt : previous->second.lastEvent};
  self->nextDue_[id] = now;
  self->save();
}

asio::awaitable<void> PaymentsMonitor::forget(std::shared_ptr<PaymentsMonitor> self, std::string id) {
  // The account goes first, so that a poll of it that ends while the key is removed reports
  // nothing.
  std::erase_if(self->accounts_, [&](const PaymentAccount& account) { return account.id == id; });
  // There is no co_await before save(), so no other operation sees the account half removed.
  // polling_ is left alone, because a poll under way erases its own entry.
  self->cursors_.erase(id);
  self->status_.erase(id);
  self->nextDue_.erase(id);
  self->save();
  co_await self->secrets_->remove(id);
}

// ---- Polling ----

asio::awaitable<void> PaymentsMonitor::tickEvery(std::weak_ptr<PaymentsMonitor> monitor, Clock clock,
                                                 CancellationToken token) {
  while (!token.isCancelled()) {
    // The locked pointer lives only for this if statement, so the loop doesn't own the monitor
    // while it sleeps. The clock is a copy for the same reason: it must outlast the monitor.
    if (auto self = monitor.lock()) {
      self->tick(false);
    } else {
      co_return;
    }
    co_await clock.sleep(period, token);
  }
}

void PaymentsMonitor::tick(bool evenIfIdle) {
  assertOnStrand();
  if (!active_ && !evenIfIdle) return;
  const Timestamp now = clock_.now();
  for (const PaymentAccount& account : accounts_) {
    if (polling_.contains(account.id)) continue;
    const auto due = nextDue_.find(account.id);
    // With ticks at 12:00:20 and 12:00:40, an account due at 12:00:30 is skipped by the first and
    // polled by the second, so a poll may start up to about a period late.
    if (due != nextDue_.end() && due->second > now) continue;
    asio::co_spawn(strand(), pollAccount(shared_from_this(), account, now), asio::detached);
  }
}

asio::awaitable<void> PaymentsMonitor::pollAccount(std::shared_ptr<PaymentsMonitor> self,
                                                   PaymentAccount account, Timestamp now) {
  const std::string id = account.id;
  // tick() checks this too, but two ticks in quick succession can both start a coroutine before
  // the first has entered its id; the second then ends here.
  if (self->polling_.contains(id)) co_return;
  const PaymentAPI& api = PaymentAPIs::api(account.provider);
  // The returns below erase the id again, and a new one must do so too: tick() skips an account
  // for as long as its id is in the set.
  self->polling_.insert(id);
  // Moved on before anything is asked, so that a slow poll never makes the account due sooner.
  self->nextDue_[id] = self->dueAfter(api, now);
  const auto current = self->status_.find(id);
  // Starts from the last status, so a failed poll keeps the earlier dates.
  Status status = current == self->status_.end() ? Status{} : current->second;

  const std::optional<std::string> key = co_await self->secrets_->secret(id);
  if (!key) {
    status.problem = std::string(missingKey);
    status.needsAttention = true;
    // If the account was removed meanwhile, its key may be missing for that reason; update() then
    // ignores the id.
    self->update(id, status);
    self->polling_.erase(id);
    co_return;
  }

  const auto saved = self->cursors_.find(id);
  // A copy goes to the provider's adapter, so after a failed poll the stored cursor is unchanged
  // and the next poll asks from the same place.
  PaymentCursor cursor = saved == self->cursors_.end() ? PaymentCursor::fresh(now) : saved->second;
  std::optional<PaymentPoll> result;
  try {
    result = co_await api.poll(*key, account.testMode, std::move(cursor), now, self->fetch_);
  } catch (const PaymentError& error) {
    status.problem = error.description();
    status.needsAttention = error.needsAttention();
    if (error.errorCase() == PaymentError::Case::rateLimited) {
      // Replaces the due time set above. An interval of 60 seconds gives 180, so the 900 of
      // slowDown win; an interval of 600 gives 1800.
      self->nextDue_[id] = now + std::max<std::chrono::seconds>(slowDown, 3 * api.interval());
    }
  } catch (const std::exception&) {
    // Other failures are shown as being offline and ask nothing of the person; the account is
    // simply polled again when next due.
    status.problem = PaymentError::offline().description();
    status.needsAttention = false;
  }
  // Empty exactly when one of the handlers above ran. lastChecked stays as it was, since it dates
  // the last success.
  if (!result) {
    self->update(id, status);
    self->polling_.erase(id);
    co_return;
  }
  if (!self->find(id)) {
    // Removed while the provider was asked: nothing of this poll counts.
    self->polling_.erase(id);
    co_return;
  }

  // From here to the end there is no co_await, so the account can't be removed between storing the
  // cursor, emitting the events and setting the status.
  self->cursors_[id] = result->cursor;
  for (const PaymentEvent& event : result->events) {
    self->emit_(TriggerEvent(std::string(Builtins::paymentTriggerType), event.payload(account), now));
  }
  status.lastChecked = now;
  // Takes the list's last event, which relies on the adapter putting the newest at the end. With
  // no events the earlier date stays.
  if (!result->events.empty()) status.lastEvent = result->events.back().date;
  status.problem.reset();
  status.needsAttention = false;
  // save() runs the callback with the old status still in place; update() runs it again with the
  // new one.
  self->save();
  self->update(id, status);
  self->polling_.erase(id);
}

// ---- State ----

void PaymentsMonitor::load(const UnreadableFile::Tell& unreadable) {
  if (!fileURL_) return;
  const std::optional<Saved> saved = JsonFile::loadOwn(*fileURL_, "its payment accounts", unreadable, decodeSaved);
  if (!saved) return;
  // Only accounts and cursors are filled in; a loaded account has no status entry until its first
  // poll ends.
  accounts_ = saved->accounts;
  cursors_ = saved->cursors;
}

FileSaver::Writer PaymentsMonitor::fileWriter(std::weak_ptr<PaymentsMonitor> monitor) {
  // Runs on the saver's thread, so it touches no state of the monitor and posts the outcome to the
  // strand. The pointer is weak because the monitor owns the saver, and a shared one would keep
  // both alive for good.
  return [monitor = std::move(monitor)](const fs::path& path, std::string_view text) {
    std::optional<std::string> failure;
    try {
      JsonFile::replace(path, text);
    } catch (const std::exception& error) {
      failure = midSentenceReason(error);
    }
    if (auto self = monitor.lock()) {
      asio::post(self->strand(), [self, failure] { self->saved(failure); });
    }
  };
}

void PaymentsMonitor::save() {
  assertOnStrand();
  // The text is built here on the strand, so the saver's thread never reads accounts_ or cursors_.
  if (saver_) saver_->save(*fileURL_, json::write(encodeSaved(accounts_, cursors_), {.pretty = true}));
  changed();
}

void PaymentsMonitor::saved(std::optional<std::string> failure) {
  assertOnStrand();
  std::optional<std::string> problem;
  if (failure) {
    problem = "Brindlet couldn't save its payment accounts: " + *failure + ".";
    std::fprintf(stderr, "%s\n", problem->c_str());
  }
  // A repeated failure with the same reason is logged again but not announced again. The first
  // success after a failure differs from the stored problem, so it clears the message and
  // notifies.
  if (problem == saveProblem_) return;
  saveProblem_ = std::move(problem);
  changed();
}

void PaymentsMonitor::update(const std::string& id, const Status& status) {
  assertOnStrand();
  // A poll may end after its account was removed; storing its status would leave an entry that
  // belongs to no account.
  if (!find(id)) return;
  auto [entry, added] = status_.try_emplace(id, status);
  if (!added) {
    if (entry->second == status) return;
    entry->second = status;
  }
  changed();
}

void PaymentsMonitor::changed() {
  assertOnStrand();
  // The callback gets references to accounts_ and to a temporary that ends with the call, so it
  // must copy what it keeps.
  if (onChange_) onChange_(accounts_, shownStatuses());
}

PaymentsMonitor::Statuses PaymentsMonitor::shownStatuses() const {
  if (!saveProblem_) return status_;
  Statuses shown;
  // The save problem is laid over copies, so status_ keeps each account's own problem, which shows
  // again once a save succeeds. Accounts without a status get one here, so the message reaches
  // them too.
  for (const PaymentAccount& account : accounts_) {
    Status status = status_.contains(account.id) ? status_.at(account.id) : Status{};
    status.problem = saveProblem_;
    status.needsAttention = true;
    shown.emplace(account.id, status);
  }
  return shown;
}

// The pointer leads into accounts_, so it holds only until the list changes and must not be kept
// across a co_await.
PaymentAccount* PaymentsMonitor::find(const std::string& id) {
  auto found = std::find_if(accounts_.begin(), accounts_.end(),
                            [&](const PaymentAccount& account) { return account.id == id; });
  return found == accounts_.end() ? nullptr : &*found;
}

std::string PaymentsMonitor::uniqueLabel(const std::string& base) const {
  const auto taken = [this](const std::string& label) {
    return std::any_of(accounts_.begin(), accounts_.end(), [&](const PaymentAccount& account) {
      return text::caseInsensitiveEqual(account.label, label);
    });
  };
  std::string label = base;
  // With "Shop" and "shop 2" present, the base "SHOP" is tried as "SHOP", then "SHOP 2", and ends
  // as "SHOP 3". The number is always added to the base, never to the last attempt.
  for (int number = 2; taken(label); ++number) label = base + " " + std::to_string(number);
  return label;
}

// Counted from the given time, not from the poll's end: with a 60-second interval, a poll started
// at 12:00:00 makes the account due at 12:01:00 however long the answer takes.
Timestamp PaymentsMonitor::dueAfter(const PaymentAPI& api, Timestamp now) const { return now + api.interval(); }

}  // namespace brindlet
