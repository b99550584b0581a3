#include "secrets/keychain_secrets.h"

#include <libsecret/secret.h>

#include <utility>

#include "text/text.h"

namespace brindlet {

namespace {

constexpr const char* itemLabel = "Brindlet payment account key";

const SecretSchema* schema() {
  static const SecretSchema keySchema = {
      "org.brindlet.Brindlet.PaymentKey",
      SECRET_SCHEMA_NONE,
      {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &keySchema;
}

struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using Error = std::unique_ptr<GError, ErrorFree>;

// Whether the failure is that no keyring answers on the bus (or there is no bus).
bool noKeyring(const GError* error) {
  if (error->domain == G_IO_ERROR) return true;
  if (error->domain != G_DBUS_ERROR) return false;
  return error->code == G_DBUS_ERROR_SERVICE_UNKNOWN || error->code == G_DBUS_ERROR_NAME_HAS_NO_OWNER ||
         error->code == G_DBUS_ERROR_SPAWN_EXEC_FAILED || error->code == G_DBUS_ERROR_SPAWN_FAILED ||
         error->code == G_DBUS_ERROR_SPAWN_CHILD_EXITED || error->code == G_DBUS_ERROR_NO_SERVER;
}

std::optional<std::string> lookUp(const std::string& service, const std::string& account) {
  GError* raw = nullptr;
  SecretService* keyring = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &raw);
  const Error failed(raw);
  if (keyring == nullptr) return std::nullopt;

  GHashTable* attributes = secret_attributes_build(schema(), "service", service.c_str(), "account",
                                                   account.c_str(), nullptr);
  // Without SECRET_SEARCH_UNLOCK nothing is unlocked and nobody is asked: a locked item comes
  // back without its secret.
  GList* items = secret_service_search_sync(keyring, schema(), attributes,
                                            static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL |
                                                                           SECRET_SEARCH_LOAD_SECRETS),
                                            nullptr, &raw);
  const Error searchFailed(raw);
  g_hash_table_unref(attributes);
  g_object_unref(keyring);

  std::optional<std::string> found;
  for (GList* item = items; item != nullptr && !found; item = item->next) {
    SecretValue* value = secret_item_get_secret(static_cast<SecretItem*>(item->data));
    if (value == nullptr) continue;
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    const std::string_view secret(bytes, length);
    if (text::isValidUtf8(secret)) found = std::string(secret);
    secret_value_unref(value);
  }
  g_list_free_full(items, g_object_unref);
  return found;
}

void store(const std::string& service, const std::string& account, const std::string& secret) {
  GError* raw = nullptr;
  // One call replaces an item with the same attributes, so a refusal leaves the old key.
  const gboolean stored = secret_password_store_sync(
      schema(), SECRET_COLLECTION_DEFAULT, itemLabel, secret.c_str(), nullptr, &raw, "service",
      service.c_str(), "account", account.c_str(), nullptr);
  const Error failed(raw);
  if (stored) return;
  if (!failed) throw SecretError::couldNotSave("the keyring gave no reason");
  if (noKeyring(failed.get())) throw SecretError::couldNotSave("no keyring is running");
  throw SecretError::couldNotSave(failed->message);
}

void clear(const std::string& service, const std::string& account) {
  GError* raw = nullptr;
  secret_password_clear_sync(schema(), nullptr, &raw, "service", service.c_str(), "account",
                             account.c_str(), nullptr);
  const Error ignored(raw);
}

}  // namespace

KeychainSecrets::KeychainSecrets(std::string service)
    : service_(std::move(service)), pool_(std::make_unique<WorkerPool>(1)) {}

asio::awaitable<std::optional<std::string>> KeychainSecrets::secret(std::string account) {
  auto read = [service = service_, account = std::move(account)] { return lookUp(service, account); };
  return runBlocking(*pool_, std::move(read));
}

asio::awaitable<void> KeychainSecrets::set(std::string secret, std::string account) {
  auto write = [service = service_, account = std::move(account), secret = std::move(secret)] {
    store(service, account, secret);
  };
  return runBlocking(*pool_, std::move(write));
}

asio::awaitable<void> KeychainSecrets::remove(std::string account) {
  auto forget = [service = service_, account = std::move(account)] { clear(service, account); };
  return runBlocking(*pool_, std::move(forget));
}

}  // namespace brindlet
