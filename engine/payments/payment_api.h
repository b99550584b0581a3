#pragma once
// What a provider adapter is: it recognises its keys, advises on making one, and polls an
// account's activity through the fetch it is handed, never reaching the network another way.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <asio/awaitable.hpp>

#include "base/time.h"
#include "payments/payment_cursor.h"
#include "payments/payment_provider.h"
#include "payments/payment_request.h"

namespace brindlet {

// How to make a read-only key at one provider, shown while the person makes one.
struct KeyAdvice {
  std::string where_;              // the dashboard's menus, as a path
  std::string url;                 // the dashboard's page for keys
  std::vector<std::string> allow;  // the permissions to grant, and nothing else
  std::string note;

  friend bool operator==(const KeyAdvice&, const KeyAdvice&) = default;
};

// Adapters are immutable and may be used from any coroutine, several polls at once.
class PaymentAPI {
 public:
  virtual ~PaymentAPI() = default;

  virtual PaymentProvider provider() const = 0;
  // Between two polls of one account.
  virtual std::chrono::seconds interval() const = 0;
  virtual const KeyAdvice& keyAdvice() const = 0;
  // True for a test or sandbox key, false for a live one, nothing when the key's form doesn't
  // tell (the person's test-mode switch decides then). The key is taken exactly as given.
  virtual std::optional<bool> isTestKey(std::string_view key) const = 0;
  // Whether the key has this provider's form; false and nothing both mean it hasn't.
  virtual std::optional<bool> recognises(std::string_view key) const = 0;
  // The provider's own name for the account, used to name a new one; never fails. Unless an
  // adapter knows better, nothing, without a request.
  virtual asio::awaitable<std::optional<std::string>> accountName(std::string key, bool testMode,
                                                                  PaymentFetch fetch) const;
  // The account's activity since the cursor: the new events and the advanced cursor. Throws
  // PaymentError, or what the fetch throws; a failed poll hands back no cursor.
  virtual asio::awaitable<PaymentPoll> poll(std::string key, bool testMode, PaymentCursor cursor,
                                            Timestamp now, PaymentFetch fetch) const = 0;
};

}  // namespace brindlet
