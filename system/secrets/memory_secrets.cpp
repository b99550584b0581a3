/*
 * Keeps secrets in a map behind a mutex and offers them through the awaitable interface. The map
 * work happens as soon as a method is called, not when its result is awaited; the returned
 * coroutine only hands over a finished answer. So the lock is never held across a suspension.
 */
#include "secrets/memory_secrets.h"

#include <utility>

namespace brindlet {

namespace {

asio::awaitable<std::optional<std::string>> ready(std::optional<std::string> value) { co_return value; }
asio::awaitable<void> done() { co_return; }

}  // namespace

std::optional<std::string> MemorySecrets::find(const std::string& account) {
  std::lock_guard guard(lock_);
  auto found = secrets_.find(account);
  if (found == secrets_.end()) return std::nullopt;
  // Returns a copy made under the lock, since another thread may replace or erase the entry right
  // after.
  return found->second;
}

void MemorySecrets::store(std::string secret, std::string account) {
  std::lock_guard guard(lock_);
  secrets_.insert_or_assign(std::move(account), std::move(secret));
}

void MemorySecrets::erase(const std::string& account) {
  std::lock_guard guard(lock_);
  secrets_.erase(account);
}

asio::awaitable<std::optional<std::string>> MemorySecrets::secret(std::string account) {
  return ready(find(account));
}

asio::awaitable<void> MemorySecrets::set(std::string secret, std::string account) {
  store(std::move(secret), std::move(account));
  return done();
}

asio::awaitable<void> MemorySecrets::remove(std::string account) {
  erase(account);
  return done();
}

}  // namespace brindlet
