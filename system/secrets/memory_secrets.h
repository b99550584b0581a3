#pragma once
// Secrets kept in memory only, for previews and tests. Safe to use from any thread.
#include <map>
#include <mutex>

#include "secrets/secret_store.h"

namespace brindlet {

class MemorySecrets final : public SecretStore {
 public:
  explicit MemorySecrets(std::map<std::string, std::string> seed = {}) : secrets_(std::move(seed)) {}

  asio::awaitable<std::optional<std::string>> secret(std::string account) override;
  asio::awaitable<void> set(std::string secret, std::string account) override;
  asio::awaitable<void> remove(std::string account) override;

 private:
  std::optional<std::string> find(const std::string& account);
  void store(std::string secret, std::string account);
  void erase(const std::string& account);

  std::mutex lock_;
  std::map<std::string, std::string> secrets_;
};

}  // namespace brindlet
