// The keyring module's one implementation: system/secrets/keyring.h over libsecret.
#include <libsecret/secret.h>

#include <memory>

#include "secrets/keyring.h"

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

class LibsecretKeyring final : public Keyring {
 public:
  std::vector<std::string> secrets(const std::string& service, const std::string& account) override {
    GError* raw = nullptr;
    SecretService* keyring = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &raw);
    const Error failed(raw);
    if (keyring == nullptr) return {};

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

    std::vector<std::string> found;
    for (GList* item = items; item != nullptr; item = item->next) {
      SecretValue* value = secret_item_get_secret(static_cast<SecretItem*>(item->data));
      if (value == nullptr) continue;
      gsize length = 0;
      const gchar* bytes = secret_value_get(value, &length);
      found.emplace_back(bytes, length);
      secret_value_unref(value);
    }
    g_list_free_full(items, g_object_unref);
    return found;
  }

  std::optional<std::string> store(const std::string& service, const std::string& account,
                                   const std::string& secret) override {
    GError* raw = nullptr;
    // One call replaces an item with the same attributes, so a refusal leaves the old key.
    const gboolean stored = secret_password_store_sync(
        schema(), SECRET_COLLECTION_DEFAULT, itemLabel, secret.c_str(), nullptr, &raw, "service",
        service.c_str(), "account", account.c_str(), nullptr);
    const Error failed(raw);
    if (stored) return std::nullopt;
    if (!failed) return "the keyring gave no reason";
    if (noKeyring(failed.get())) return "no keyring is running";
    return std::string(failed->message);
  }

  void clear(const std::string& service, const std::string& account) override {
    GError* raw = nullptr;
    secret_password_clear_sync(schema(), nullptr, &raw, "service", service.c_str(), "account",
                               account.c_str(), nullptr);
    const Error ignored(raw);
  }
};

}  // namespace

}  // namespace brindlet

extern "C" __attribute__((visibility("default"))) brindlet::Keyring* brindlet_keyring() {
  return new brindlet::LibsecretKeyring();
}
