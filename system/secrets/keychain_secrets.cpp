/*
 * Reads, saves and removes one secret per account through a keyring module loaded on demand. Each
 * operation packs copies of its arguments into a lambda and queues it on a pool of one thread,
 * which does the slow keyring calls one after another. The lambdas share the loaded module without
 * a lock, because only that thread touches it.
 */
#include "secrets/keychain_secrets.h"

#include <exception>
#include <utility>

#include "base/program_module.h"
#include "secrets/keyring.h"
#include "text/text.h"

namespace brindlet {

// The keyring module, loaded on the pool's thread the first time it is needed.
struct KeychainSecrets::Module {
  std::unique_ptr<Keyring> keyring;
  std::string whyNot;  // when it couldn't be loaded

  Keyring* get() {
    // A failed load leaves its reason in whyNot, and a reason stops later calls from trying again.
    if (!keyring && whyNot.empty()) {
      try {
        // The cast is unchecked, so the module's entry must really have the signature of
        // OpenKeyring.
        auto open = reinterpret_cast<OpenKeyring>(ProgramModule::entry(keyringModuleFile, keyringEntry, "keyring module"));
        keyring.reset(open());
      } catch (const std::exception& error) {
        whyNot = error.what();
      }
    }
    return keyring.get();
  }
};

KeychainSecrets::KeychainSecrets(std::string service)
    : service_(std::move(service)), module_(std::make_shared<Module>()), pool_(std::make_unique<WorkerPool>(1)) {}

KeychainSecrets::~KeychainSecrets() = default;

asio::awaitable<std::optional<std::string>> KeychainSecrets::secret(std::string account) {
  // The lambda holds no pointer to this object; its share of the module keeps the keyring alive
  // until it ends.
  auto read = [module = module_, service = service_, account = std::move(account)]() -> std::optional<std::string> {
    Keyring* keyring = module->get();
    if (keyring == nullptr) return std::nullopt;
    for (std::string& secret : keyring->secrets(service, account)) {
      // Several items can match: the first that is valid UTF-8 wins.
      if (text::isValidUtf8(secret)) return std::move(secret);
    }
    return std::nullopt;
  };
  return runBlocking(*pool_, std::move(read));
}

asio::awaitable<void> KeychainSecrets::set(std::string secret, std::string account) {
  auto write = [module = module_, service = service_, account = std::move(account), secret = std::move(secret)] {
    Keyring* keyring = module->get();
    if (keyring == nullptr) throw SecretError::couldNotSave(module->whyNot);
    if (auto failure = keyring->store(service, account, secret)) throw SecretError::couldNotSave(*failure);
  };
  return runBlocking(*pool_, std::move(write));
}

asio::awaitable<void> KeychainSecrets::remove(std::string account) {
  auto forget = [module = module_, service = service_, account = std::move(account)] {
    if (Keyring* keyring = module->get()) keyring->clear(service, account);
  };
  return runBlocking(*pool_, std::move(forget));
}

}  // namespace brindlet
