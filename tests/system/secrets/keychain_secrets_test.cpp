// The keyring store against a real, throw-away gnome-keyring: scripts/with-test-keyring runs
// these (see tests/CMakeLists.txt); run any other way they skip, so that no test ever reaches
// the person's own keyring.
#include "secrets/keychain_secrets.h"

#include <libsecret/secret.h>

#include <gtest/gtest.h>

#include <cstdlib>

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

// The items the keyring holds for one account of the service, whatever their schema.
int itemsFor(const char* serviceName, const char* account) {
  SecretService* keyring = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, nullptr);
  if (keyring == nullptr) return -1;
  GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
  g_hash_table_insert(attributes, const_cast<char*>("service"), const_cast<char*>(serviceName));
  g_hash_table_insert(attributes, const_cast<char*>("account"), const_cast<char*>(account));
  GList* items = secret_service_search_sync(keyring, nullptr, attributes, SECRET_SEARCH_ALL, nullptr, nullptr);
  const int count = static_cast<int>(g_list_length(items));
  g_list_free_full(items, g_object_unref);
  g_hash_table_unref(attributes);
  g_object_unref(keyring);
  return count;
}

TEST(KeychainSecrets, KeepsTheStoresPromisesInTheKeyring) {
  if (!inTestKeyring()) GTEST_SKIP() << "runs inside scripts/with-test-keyring only";
  KeychainSecrets store(service);
  testing::SecretStoreChecks checks(store);
  checks.expectContract();

  checks.set("first", "A9");
  checks.set("second", "A9");
  EXPECT_EQ(itemsFor(service, "A9"), 1);
  checks.remove("A9");
  EXPECT_EQ(itemsFor(service, "A9"), 0);
}

TEST(KeychainSecrets, ServicesDoNotSeeEachOthersKeys) {
  if (!inTestKeyring()) GTEST_SKIP() << "runs inside scripts/with-test-keyring only";
  KeychainSecrets ours(service);
  KeychainSecrets theirs("org.example.Other");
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

// Run last, in a keyring of its own run (the keyring can't be unlocked again without asking).
TEST(LockedKeychain, ReadsAsNoKeyWithoutUnlocking) {
  if (!inTestKeyring()) GTEST_SKIP() << "runs inside scripts/with-test-keyring only";
  KeychainSecrets store(service);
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

TEST(KeychainSecretsWithoutKeyring, RefusesToSaveWithOneClearReason) {
  testing::ScopedEnvironment bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/brindlet-test-bus");
  testing::ScopedEnvironment display("DISPLAY", nullptr);
  KeychainSecrets store(service);
  testing::SecretStoreChecks checks(store);
  EXPECT_EQ(checks.secret("A1"), std::nullopt);
  try {
    checks.set("sk_live_key", "A1");
    ADD_FAILURE() << "saved without a keyring";
  } catch (const SecretError& error) {
    EXPECT_EQ(error.description(), "The key couldn't be saved to your Keychain (no keyring is running).");
  }
}

}  // namespace
}  // namespace brindlet
