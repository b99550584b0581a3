#pragma once
// The add-account sheet's state and rules: what it shows for the chosen provider, how a pasted
// key picks the provider and the test switch, the checks made before the provider is asked, and
// what a refusal says. The sheet itself only lays this out and hands `connect`'s request to the
// application object.
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "payments/payment_account.h"
#include "payments/payment_api.h"

namespace brindlet {

class AddAccountForm {
 public:
  // What the application object is asked to do: add an account, or replace `replacingID`'s key.
  struct Request {
    PaymentProvider provider;
    std::string label;  // as typed; the monitor trims it
    std::string key;    // trimmed
    bool testMode = false;
    std::optional<std::string> replacingID;
  };

  // Adding (nothing) or replacing the key of the account given, whose provider and test mode
  // the form takes.
  explicit AddAccountForm(std::optional<PaymentAccount> replacing = std::nullopt);

  bool isAdding() const { return !replacing_; }
  const std::optional<PaymentAccount>& replacing() const { return replacing_; }
  PaymentProvider provider() const { return provider_; }
  const std::string& key() const { return key_; }
  const std::string& label() const { return label_; }
  bool testMode() const { return testMode_; }
  bool checking() const { return checking_; }
  const std::optional<std::string>& problem() const { return problem_; }

  // The picker; only while adding.
  void chooseProvider(PaymentProvider provider);
  // A changed key: while adding, a key of a known form picks its provider; a key that tells
  // test from live sets the switch (and locks it). Clears the problem.
  void setKey(std::string key);
  void setLabel(std::string label);
  void setTestMode(bool testMode);

  // Whether the key's form tells test from live, for the chosen provider.
  bool modeIsKnown() const;
  const KeyAdvice& advice() const;
  std::string providerName() const;
  std::string title() const;
  std::string subtitle() const;
  std::string whereStep() const;   // "In Stripe, go to …."
  std::string openTitle() const;   // "Open Stripe"
  std::string switchTitle() const;
  std::string switchHelp() const;
  std::string keyLine() const;     // where the key is kept
  std::string progressText() const;  // "Checking with Stripe…"
  std::string primaryTitle() const;
  bool primaryEnabled() const;

  // The checks made here, in order: a check under way, no monitor or an empty key stop without
  // a word; a key of another provider's form, and while adding an empty name or one an account
  // already has (in any case), stop with a problem. Otherwise the form is checking and this is
  // what to ask for.
  std::optional<Request> connect(bool hasMonitor, const std::vector<PaymentAccount>& accounts);
  // The answer to the request: accepted clears the key (the sheet closes); a failure keeps
  // everything typed and says why.
  void finished(std::exception_ptr failure);

  // The sentence for a failure of the provider, the keyring or anything else.
  static std::string failureText(std::exception_ptr failure);

 private:
  std::optional<PaymentAccount> replacing_;
  PaymentProvider provider_ = PaymentProvider::stripe;
  std::string key_;
  std::string label_;
  bool testMode_ = false;
  bool checking_ = false;
  std::optional<std::string> problem_;
};

}  // namespace brindlet
