#pragma once
// Where the payment keys live: one secret per account name (a payment account's id). Keys never
// go into a file, the defaults or a log; a store that can't keep one says so.
#include <exception>
#include <optional>
#include <string>

#include <asio/awaitable.hpp>

namespace brindlet {

class SecretError : public std::exception {
 public:
  // The store refused the secret, for the reason given.
  static SecretError couldNotSave(std::string detail) { return SecretError(std::move(detail)); }

  const std::string& detail() const { return detail_; }
  const std::string& description() const { return description_; }
  const char* what() const noexcept override { return description_.c_str(); }

 private:
  explicit SecretError(std::string detail)
      : detail_(std::move(detail)),
        description_("The key couldn't be saved to your keyring (" + detail_ + ").") {}

  std::string detail_;
  std::string description_;
};

// Operations may be awaited from any coroutine; those that wait for another process never
// block the awaiting coroutine's executor.
class SecretStore {
 public:
  virtual ~SecretStore() = default;
  // The account's secret, or nothing: no secret, a store that can't be reached or is locked,
  // and a secret that isn't text all read alike. Never unlocks anything or asks the person.
  virtual asio::awaitable<std::optional<std::string>> secret(std::string account) = 0;
  // Stores the secret, replacing the account's earlier one in one step: a refusal throws
  // SecretError and leaves the earlier one in place.
  virtual asio::awaitable<void> set(std::string secret, std::string account) = 0;
  // Forgets the account's secret, if there is one; never fails.
  virtual asio::awaitable<void> remove(std::string account) = 0;
};

}  // namespace brindlet
