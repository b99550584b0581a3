// The keyring module's one implementation: system/secrets/keyring.h over libsecret.
#include <libsecret/secret.h>

#include <memory>

#include "secrets/keyring.h"

namespace brindlet {

namespace {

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

// The process that owns the keyring's name on the service's bus now, by its unique name; empty
// when none does.
std::string ownerOf(SecretService* keyring) {
  GDBusProxy* proxy = G_DBUS_PROXY(keyring);
  GVariant* reply = g_dbus_connection_call_sync(
      g_dbus_proxy_get_connection(proxy), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
      "GetNameOwner", g_variant_new("(s)", g_dbus_proxy_get_name(proxy)), G_VARIANT_TYPE("(s)"),
      G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  if (reply == nullptr) return {};
  const gchar* owner = nullptr;
  g_variant_get(reply, "(&s)", &owner);
  std::string name(owner);
  g_variant_unref(reply);
  return name;
}

class LibsecretKeyring final : public Keyring {
 public:
  ~LibsecretKeyring() override { forget(); }

  std::vector<std::string> secrets(const std::string& service, const std::string& account) override {
    std::vector<std::string> found;
    Error ignored;
    withKeyring(
        [&](SecretService* keyring, GError** error) {
          found = search(keyring, service, account, error);
          // Nothing found may be the work of a session the keyring no longer knows.
          return !found.empty();
        },
        ignored);
    return found;
  }

  std::optional<std::string> store(const std::string& service, const std::string& account, const std::string& secret,
                                   const std::string& label) override {
    Error failed;
    const bool stored = withKeyring(
        [&](SecretService* keyring, GError** error) {
          GHashTable* attributes = attributesOf(service, account);
          SecretValue* value = secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain");
          // One call replaces an item with the same attributes (and its label), so a refusal leaves
          // the old key.
          const gboolean kept = secret_service_store_sync(keyring, schema(), attributes, SECRET_COLLECTION_DEFAULT,
                                                          label.c_str(), value, nullptr, error);
          secret_value_unref(value);
          g_hash_table_unref(attributes);
          return kept != FALSE;
        },
        failed);
    if (stored) return std::nullopt;
    if (!failed) return "the keyring gave no reason";
    if (noKeyring(failed.get())) return "no keyring is running";
    return std::string(failed->message);
  }

  void clear(const std::string& service, const std::string& account) override {
    Error ignored;
    withKeyring(
        [&](SecretService* keyring, GError** error) {
          GHashTable* attributes = attributesOf(service, account);
          secret_service_clear_sync(keyring, schema(), attributes, nullptr, error);
          g_hash_table_unref(attributes);
          // Nothing to remove is no failure.
          return *error == nullptr;
        },
        ignored);
  }

 private:
  static GHashTable* attributesOf(const std::string& service, const std::string& account) {
    return secret_attributes_build(schema(), "service", service.c_str(), "account", account.c_str(), nullptr);
  }

  static std::vector<std::string> search(SecretService* keyring, const std::string& service, const std::string& account,
                                         GError** error) {
    GHashTable* attributes = attributesOf(service, account);
    // Without SECRET_SEARCH_UNLOCK nothing is unlocked and nobody is asked: a locked item comes
    // back without its secret.
    GList* items = secret_service_search_sync(
        keyring, schema(), attributes, static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS),
        nullptr, error);
    g_hash_table_unref(attributes);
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

  // Runs the call over this client's session with the keyring, opened on first use. A keyring
  // that stopped (or was replaced by a new process) since the session was opened knows nothing
  // of it: then a new session is opened with the keyring there now and the call made once more.
  // The call says whether it did what it was asked; `failed` holds the last reason it gave.
  template <class Call>
  bool withKeyring(const Call& call, Error& failed) {
    for (int attempt = 0;; ++attempt) {
      SecretService* keyring = connected(failed);
      if (keyring == nullptr) return false;
      GError* raw = nullptr;
      const bool done = call(keyring, &raw);
      failed.reset(raw);
      if (done || attempt > 0 || ownerOf(keyring) == owner_) return done;
      forget();
    }
  }

  SecretService* connected(Error& failed) {
    if (keyring_ == nullptr) {
      GError* raw = nullptr;
      keyring_ = secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, nullptr, &raw);
      failed.reset(raw);
      if (keyring_ != nullptr) owner_ = ownerOf(keyring_);
    }
    return keyring_;
  }

  void forget() {
    if (keyring_ != nullptr) g_object_unref(keyring_);
    keyring_ = nullptr;
    owner_.clear();
  }

  SecretService* keyring_ = nullptr;  // with the session opened with the keyring process below
  std::string owner_;                 // that process's unique name on the bus
};

}  // namespace

}  // namespace brindlet

extern "C" __attribute__((visibility("default"))) brindlet::Keyring* brindlet_keyring() {
  return new brindlet::LibsecretKeyring();
}
