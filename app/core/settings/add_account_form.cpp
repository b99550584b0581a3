/*
 * Holds what is typed while a payment account is added or its key replaced, and decides when a
 * request may go out. Setters adjust the provider and test switch as the key changes; connect
 * checks the input, marks the form as checking and returns the request. The caller carries it out
 * and must report back through finished, because until then connect returns nothing. Texts are
 * worked out on demand from the same fields.
 */
#include "core/settings/add_account_form.h"

#include <algorithm>

#include "base/app_info.h"
#include "core/linux_wording.h"
#include "payments/payment_apis.h"
#include "payments/payment_error.h"
#include "secrets/secret_store.h"
#include "text/text.h"

namespace brindlet {

namespace {

std::string trim(std::string_view text) { return std::string(text::trimmedWhitespaceAndNewlines(text)); }

}  // namespace

AddAccountForm::AddAccountForm(std::optional<PaymentAccount> replacing) : replacing_(std::move(replacing)) {
  if (replacing_) {
    provider_ = replacing_->provider;
    testMode_ = replacing_->testMode;
  }
}

void AddAccountForm::chooseProvider(PaymentProvider provider) {
  // An account being replaced keeps its provider, so the choice is ignored then.
  if (isAdding()) provider_ = provider;
}

// The provider is settled first because the test switch is then read from the key by that
// provider's rules. A key whose form says nothing leaves the switch where it was. The key is
// stored as typed and trimmed wherever it is used.
void AddAccountForm::setKey(std::string key) {
  key_ = std::move(key);
  const std::string trimmedKey = trim(key_);
  if (isAdding()) {
    if (const auto recognised = PaymentAPIs::provider(trimmedKey)) provider_ = *recognised;
  }
  if (const auto test = PaymentAPIs::api(provider_).isTestKey(trimmedKey)) testMode_ = *test;
  problem_.reset();
}

void AddAccountForm::setLabel(std::string label) {
  label_ = std::move(label);
  problem_.reset();
}

void AddAccountForm::setTestMode(bool testMode) {
  // A key that tells its own mode outranks the switch.
  if (!modeIsKnown()) testMode_ = testMode;
}

bool AddAccountForm::modeIsKnown() const { return PaymentAPIs::api(provider_).isTestKey(trim(key_)).has_value(); }

const KeyAdvice& AddAccountForm::advice() const { return PaymentAPIs::api(provider_).keyAdvice(); }

std::string AddAccountForm::providerName() const { return std::string(name(provider_)); }

std::string AddAccountForm::title() const {
  return replacing_ ? "Replace the Key for \u201c" + replacing_->label + "\u201d" : "Connect an Account";
}

std::string AddAccountForm::subtitle() const {
  return std::string(AppInfo::name) +
         " asks the provider what's new every few minutes, using a key that can only read.";
}

std::string AddAccountForm::whereStep() const { return "In " + providerName() + ", go to " + advice().where_ + "."; }

std::string AddAccountForm::openTitle() const { return "Open " + providerName(); }

std::string AddAccountForm::switchTitle() const {
  return provider_ == PaymentProvider::stripe ? "This is a test-mode key" : "This is a test or sandbox key";
}

std::string AddAccountForm::switchHelp() const {
  return modeIsKnown() ? "Worked out from the key."
                       : "Test keys go to the provider's sandbox and report pretend payments.";
}

std::string AddAccountForm::keyLine() const { return std::string(LinuxWording::sheetKeyLine) + providerName() + "."; }

std::string AddAccountForm::progressText() const { return "Checking with " + providerName() + "\u2026"; }

std::string AddAccountForm::primaryTitle() const { return replacing_ ? "Check and Replace" : "Check and Connect"; }

bool AddAccountForm::primaryEnabled() const {
  // Enough to enable the button, not to pass: a name already taken or another provider's key is
  // found in connect.
  return !checking_ && !trim(key_).empty() && (!isAdding() || !trim(label_).empty());
}

std::optional<AddAccountForm::Request> AddAccountForm::connect(bool hasMonitor,
                                                                const std::vector<PaymentAccount>& accounts) {
  // These stops leave any earlier problem showing, as it is cleared only once all checks have
  // passed.
  if (checking_ || !hasMonitor) return std::nullopt;
  const std::string key = trim(key_);
  if (key.empty()) return std::nullopt;
  // A mismatch is possible although setKey picks the provider: the picker can be changed after
  // pasting, and a replacement never switches provider. A key of no recognised form passes,
  // leaving the verdict to the provider.
  if (const auto recognised = PaymentAPIs::provider(key); recognised && *recognised != provider_) {
    problem_ = "That looks like a " + std::string(name(*recognised)) + " key, not a " + providerName() + " key.";
    return std::nullopt;
  }
  if (isAdding()) {
    const std::string label = trim(label_);
    if (label.empty()) {
      problem_ = "Give the account a name.";
      return std::nullopt;
    }
    // The trimmed name is compared without regard to case, so "shop " is refused when "Shop"
    // exists.
    const bool taken = std::any_of(accounts.begin(), accounts.end(), [&](const PaymentAccount& account) {
      return text::caseInsensitiveEqual(account.label, label);
    });
    if (taken) {
      problem_ = "You already have an account called \u201c" + label + "\u201d. Give this one a different name.";
      return std::nullopt;
    }
  }
  // Set before the request is handed out, so a second press gets nothing while the first is
  // pending.
  checking_ = true;
  problem_.reset();
  // The label goes out untrimmed, unlike the key. A replacement carries the account's id; its
  // label field is whatever was typed, which may be empty because the name checks are skipped.
  return Request{.provider = provider_,
                 .label = label_,
                 .key = key,
                 .testMode = testMode_,
                 .replacingID = replacing_ ? std::optional(replacing_->id) : std::nullopt};
}

// Ends the checking state either way. A null pointer means success and removes the key from the
// form; after a failure the key stays, ready for another try.
void AddAccountForm::finished(std::exception_ptr failure) {
  checking_ = false;
  if (failure) {
    problem_ = failureText(failure);
  } else {
    key_.clear();
  }
}

// Needs a non-null pointer, which finished makes sure of. The exception is thrown again to find
// its type, with the specific types ahead of std::exception so that their own wording is used.
std::string AddAccountForm::failureText(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const PaymentError& error) {
    return error.description();
  } catch (const SecretError& error) {
    return LinuxWording::keyNotSaved(error.detail());
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "The key couldn't be checked.";
  }
}

}  // namespace brindlet
