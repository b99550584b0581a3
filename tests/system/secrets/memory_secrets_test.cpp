/*
 * Runs the shared key-store contract against the in-memory store, then checks that one built from
 * a map returns the seeded key and nullopt for an account left out.
 */
#include "secrets/memory_secrets.h"

#include <gtest/gtest.h>

#include "system/secrets/secret_store_contract.h"

namespace brindlet {
namespace {

TEST(MemorySecrets, KeepsTheStoresPromises) {
  MemorySecrets store;
  testing::SecretStoreChecks(store).expectContract();
}

TEST(MemorySecrets, AnswersFromItsSeed) {
  MemorySecrets store(std::map<std::string, std::string>{{"A1", "seeded"}});
  testing::SecretStoreChecks checks(store);
  EXPECT_EQ(checks.secret("A1"), "seeded");
  EXPECT_EQ(checks.secret("A2"), std::nullopt);
}

}  // namespace
}  // namespace brindlet
