/*
 * Keeps payment keys in the person's keyring, filed under the service name and the account. The
 * three operations share one pattern: a lambda with its own copies goes to the single pool thread,
 * asks the module for its keyring, which loads it at first use, and then makes one keyring call.
 * Without a keyring, reading gives nothing, removing does nothing and saving throws.
 */
#include "secrets/keyring_secrets.h"

#include <exception>
#include <utility>

#include "base/app_info.h"
#include "base/program_module.h"
#include "secrets/keyring.h"
#include "text/text.h"

namespace brindlet {

// The keyring module, loaded on the pool's thread the first time it is needed.
struct KeyringSecrets::Module {
  std::unique_ptr<Keyring> keyring;
  std::string whyNot;  // when it couldn't be loaded

  Keyring* get() {
    if (!keyring && whyNot.empty()) {
      try {
        auto open = reinterpret_cast<OpenKeyring>(ProgramModule::entry(keyringModuleFile, keyringEntry, "keyring module"));
        keyring.reset(open());
      } catch (const std::exception& error) {
        // Kept for good: it blocks further load attempts and becomes the detail of the error that
        // set throws.
        whyNot = error.what();
      }
    }
    return keyring.get();
  }
};

// The pool size of 1 is a rule, not a tuning value: with two threads, two first calls could both
// load the module and race on its fields.
KeyringSecrets::KeyringSecrets(std::string service)
    : service_(std::move(service)), module_(std::make_shared<Module>()), pool_(std::make_unique<WorkerPool>(1)) {}

KeyringSecrets::~KeyringSecrets() = default;

asio::awaitable<std::optional<std::string>> KeyringSecrets::secret(std::string account) {
  auto read = [module = module_, service = service_, account = std::move(account)]() -> std::optional<std::string> {
    Keyring* keyring = module->get();
    if (keyring == nullptr) return std::nullopt;
    for (std::string& secret : keyring->secrets(service, account)) {
      // Bytes that aren't UTF-8 are skipped, not returned, so a later matching item can still
      // answer.
      if (text::isValidUtf8(secret)) return std::move(secret);
    }
    return std::nullopt;
  };
  return runBlocking(*pool_, std::move(read));
}

asio::awaitable<void> KeyringSecrets::set(std::string secret, std::string account) {
  auto write = [module = module_, service = service_, account = std::move(account), secret = std::move(secret)] {
    Keyring* keyring = module->get();
    if (keyring == nullptr) throw SecretError::couldNotSave(module->whyNot);
    const std::string label = std::string(AppInfo::name) + " payment account key (" + account + ")";
    // store returns a reason only on failure; an empty optional means the key was kept.
    if (auto failure = keyring->store(service, account, secret, label)) throw SecretError::couldNotSave(*failure);
  };
  return runBlocking(*pool_, std::move(write));
}

asio::awaitable<void> KeyringSecrets::remove(std::string account) {
  auto forget = [module = module_, service = service_, account = std::move(account)] {
    if (Keyring* keyring = module->get()) keyring->clear(service, account);
  };
  return runBlocking(*pool_, std::move(forget));
}

}  // namespace brindlet
