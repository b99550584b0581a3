// The keyring store against a real, throw-away gnome-keyring: scripts/with-test-keyring runs
// these (see tests/CMakeLists.txt); run any other way they skip, so that no test ever reaches
// the person's own keyring.
#include "secrets/keyring_secrets.h"

#include <libsecret/secret.h>

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/scoped_environment.h"
#include "secrets/keyring.h"
#include "system/secrets/secret_store_contract.h"

// The keyring module is linked into these tests, where the store finds its entry: naming the
// entry keeps the linker from leaving the module out.
extern "C" brindlet::Keyring* brindlet_keyring();
brindlet::OpenKeyring linkedKeyring = &brindlet_keyring;

namespace brindlet {
namespace {

constexpr const char* service = "org.brindlet.Brindlet.payments";

bool inTestKeyring() { return std::getenv("BRINDLET_TEST_KEYRING_BUS") != nullptr; }

// The labels of the items the keyring holds for one account of the service, whatever their
// schema.
std::vector<std::string> labelsFor(const char* serviceName, const char* account) {
  SecretService* keyring = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, nullptr);
  if (keyring == nullptr) return {"no keyring"};
  GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
  g_hash_table_insert(attributes, const_cast<char*>("service"), const_cast<char*>(serviceName));
  g_hash_table_insert(attributes, const_cast<char*>("account"), const_cast<char*>(account));
  GList* items = secret_service_search_sync(keyring, nullptr, attributes, SECRET_SEARCH_ALL, nullptr, nullptr);
  std::vector<std::string> labels;
  for (GList* item = items; item != nullptr; item = item->next) {
    gchar* label = secret_item_get_label(static_cast<SecretItem*>(item->data));
    labels.emplace_back(label != nullptr ? label : "");
    g_free(label);
  }
  g_list_free_full(items, g_object_unref);
  g_hash_table_unref(attributes);
  g_object_unref(keyring);
  return labels;
}

int itemsFor(const char* serviceName, const char* account) {
  return static_cast<int>(labelsFor(serviceName, account).size());
}

TEST(KeyringSecrets, KeepsTheStoresPromisesInTheKeyring) {
  if (!inTestKeyring()) GTEST_SKIP() << "runs inside scripts/with-test-keyring only";
  KeyringSecrets store(service);
  testing::SecretStoreChecks checks(store);
  checks.expectContract();

  checks.set("first", "A9");
  checks.set("second", "A9");
  EXPECT_EQ(itemsFor(service, "A9"), 1);
  // A keyring manager tells the accounts' keys apart by their labels.
  checks.set("third", "B7");
  EXPECT_EQ(labelsFor(service, "A9"), std::vector<std::string>{"Brindlet payment account key (A9)"});
  EXPECT_EQ(labelsFor(service, "B7"), std::vector<std::string>{"Brindlet payment account key (B7)"});
  checks.remove("A9");
  checks.remove("B7");
  EXPECT_EQ(itemsFor(service, "A9"), 0);
}

TEST(KeyringSecrets, ServicesDoNotSeeEachOthersKeys) {
  if (!inTestKeyring()) GTEST_SKIP() << "runs inside scripts/with-test-keyring only";
  KeyringSecrets ours(service);
  KeyringSecrets theirs("org.example.Other");
  testing::SecretStoreChecks mine(ours);
  testing::SecretStoreChecks other(theirs);
  mine.set("ours", "A1");
  EXPECT_EQ(other.secret("A1"), std::nullopt);
  other.set("theirs", "A1");
  EXPECT_EQ(mine.secret("A1"), "ours");
  other.remove("A1");
  EXPECT_EQ(mine.secret("A1"), "ours");
  mine.remove("A1");
}

// The process that owns the keyring's name on the bus now; 0 when none does.
unsigned keyringProcess(GDBusConnection* bus) {
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetConnectionUnixProcessID",
      g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
      nullptr);
  if (reply == nullptr) return 0;
  unsigned pid = 0;
  g_variant_get(reply, "(u)", &pid);
  g_variant_unref(reply);
  return pid;
}

// Stops the keyring; scripts/with-test-keyring starts another over the same folder, as a
// desktop session does. Waits until the new one owns the name.
void restartKeyring() {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  ASSERT_NE(bus, nullptr);
  const unsigned before = keyringProcess(bus);
  ASSERT_NE(before, 0u);
  ASSERT_EQ(::kill(static_cast<pid_t>(before), SIGTERM), 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  unsigned after = before;
  while ((after == before || after == 0) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    after = keyringProcess(bus);
  }
  g_object_unref(bus);
  ASSERT_NE(after, before) << "no keyring came back";
  ASSERT_NE(after, 0u) << "no keyring came back";
}

TEST(KeyringSecrets, KeepsSavingAfterTheKeyringRestarts) {
  if (!inTestKeyring()) GTEST_SKIP() << "runs inside scripts/with-test-keyring only";
  KeyringSecrets store(service);
  testing::SecretStoreChecks checks(store);
  checks.set("sk_live_first", "R1");

  // What saving gave: nothing when the key was kept.
  const auto refusal = [&](const std::string& secret, const std::string& account) {
    try {
      checks.set(secret, account);
      return std::string();
    } catch (const SecretError& error) {
      return error.description();
    }
  };

  // Replacing a key in the keyring that came back, then adding one after a second restart.
  restartKeyring();
  EXPECT_EQ(refusal("sk_live_second", "R1"), "");
  EXPECT_EQ(checks.secret("R1"), "sk_live_second");
  restartKeyring();
  EXPECT_EQ(refusal("sk_live_added", "R2"), "");
  EXPECT_EQ(checks.secret("R2"), "sk_live_added");
  restartKeyring();
  EXPECT_EQ(checks.secret("R1"), "sk_live_second");
  checks.remove("R1");
  checks.remove("R2");
  EXPECT_EQ(itemsFor(service, "R1"), 0);
  EXPECT_EQ(itemsFor(service, "R2"), 0);
}

// Run last, in a keyring of its own run (the keyring can't be unlocked again without asking).
TEST(LockedKeyring, ReadsAsNoKeyWithoutUnlocking) {
  if (!inTestKeyring()) GTEST_SKIP() << "runs inside scripts/with-test-keyring only";
  KeyringSecrets store(service);
  testing::SecretStoreChecks checks(store);
  checks.set("sk_live_kept", "A1");

  SecretService* keyring = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, nullptr);
  ASSERT_NE(keyring, nullptr);
  SecretCollection* collection =
      secret_collection_for_alias_sync(keyring, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, nullptr);
  ASSERT_NE(collection, nullptr);
  GList* objects = g_list_append(nullptr, collection);
  ASSERT_GE(secret_service_lock_sync(keyring, objects, nullptr, nullptr, nullptr), 1);
  g_list_free(objects);
  g_object_unref(collection);
  g_object_unref(keyring);

  EXPECT_EQ(checks.secret("A1"), std::nullopt);
}

TEST(KeyringSecretsWithoutKeyring, RefusesToSaveWithOneClearReason) {
  testing::ScopedEnvironment bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/brindlet-test-bus");
  testing::ScopedEnvironment display("DISPLAY", nullptr);
  KeyringSecrets store(service);
  testing::SecretStoreChecks checks(store);
  EXPECT_EQ(checks.secret("A1"), std::nullopt);
  try {
    checks.set("sk_live_key", "A1");
    ADD_FAILURE() << "saved without a keyring";
  } catch (const SecretError& error) {
    EXPECT_EQ(error.description(), "The key couldn't be saved to your keyring (no keyring is running).");
  }
}

}  // namespace
}  // namespace brindlet
