#pragma once
// The person's keyring through the Secret Service (the keyring module, secrets/keyring.h): one
// item per key, filed under a service name and the account's name. Reads never unlock a keyring
// or ask the person: a locked keyring reads as no key. Without a running keyring (or the
// module) nothing is kept anywhere else.
#include <memory>
#include <string>

#include "async/worker_pool.h"
#include "secrets/secret_store.h"

namespace brindlet {

class KeyringSecrets final : public SecretStore {
 public:
  // Items carry the attributes "service" (this name, such as "org.brindlet.Brindlet.payments")
  // and "account", and the label "Brindlet payment account key (<account>)", so that a keyring
  // manager tells the accounts' keys apart. Touches nothing until used.
  explicit KeyringSecrets(std::string service);
  ~KeyringSecrets() override;

  asio::awaitable<std::optional<std::string>> secret(std::string account) override;
  asio::awaitable<void> set(std::string secret, std::string account) override;
  asio::awaitable<void> remove(std::string account) override;

 private:
  struct Module;

  const std::string service_;
  std::shared_ptr<Module> module_;  // used on the pool's thread only
  // The keyring answers over the session bus: its calls wait on a thread of their own, one at a
  // time.
  std::unique_ptr<WorkerPool> pool_;
};

}  // namespace brindlet
