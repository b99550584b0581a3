#pragma once
// What every key store promises, checked the same way on each.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include "secrets/secret_store.h"
#include "support/run_coroutine.h"

namespace brindlet::testing {

class SecretStoreChecks {
 public:
  explicit SecretStoreChecks(SecretStore& store) : store_(store) {}

  std::optional<std::string> secret(const std::string& account) {
    return runCoroutine(io_, store_.secret(account));
  }
  void set(const std::string& secret, const std::string& account) {
    runCoroutine(io_, store_.set(secret, account));
  }
  void remove(const std::string& account) { runCoroutine(io_, store_.remove(account)); }

  // Keys are kept per account, replaced whole, forgotten on removal, and come back exactly as
  // stored (UTF-8, and the empty text).
  void expectContract() {
    EXPECT_EQ(secret("A1"), std::nullopt);
    set("sk_live_first", "A1");
    set("rk_live_second", "A1");
    set("clé-ключ-🔑", "A2");
    EXPECT_EQ(secret("A1"), "rk_live_second");
    EXPECT_EQ(secret("A2"), "clé-ключ-🔑");

    remove("A1");
    EXPECT_EQ(secret("A1"), std::nullopt);
    EXPECT_NO_THROW(remove("A1"));
    EXPECT_EQ(secret("A2"), "clé-ключ-🔑");

    set("", "A3");
    EXPECT_EQ(secret("A3"), "");
    remove("A2");
    remove("A3");
  }

 private:
  SecretStore& store_;
  asio::io_context io_;
};

}  // namespace brindlet::testing
