/*
 * Chooses a card's owner, subtitle and picture from the item's type, settings and apps, asking the
 * catalogue which apps are installed. source tries its rules in order and returns at the first
 * that applies, with site as its last resort for payment triggers and posts. The functions keep no
 * state, so a card must ask again after its settings or the catalogue change.
 */
#include "core/fields/item_picture.h"

#include <algorithm>

#include "builtins/helpers/post_channels.h"
#include "builtins/triggers/triggers.h"
#include "payments/payment_provider.h"
#include "text/text.h"

namespace brindlet::ItemPicture {

namespace {

// The text of a setting, when the item has it.
std::optional<std::string> setting(const Value::Dict& params, std::string_view key) {
  const auto found = params.find(std::string(key));
  if (found == params.end()) return std::nullopt;
  return found->second.stringValue();
}

}  // namespace

std::optional<std::string> owner(std::string_view type, std::string_view name, std::string_view category,
                                 const std::vector<std::string>& apps, const AppCatalog& catalog) {
  if (type.starts_with("plugin:")) {
    if (category.empty()) return std::nullopt;
    return std::string(category);
  }
  // Only the first installed app counts. If the item's name already contains that app's name,
  // there is no owner, even when a later app is installed too.
  const auto installed = std::find_if(apps.begin(), apps.end(),
                                      [&](const std::string& id) { return catalog.isInstalled(id); });
  if (installed == apps.end()) return std::nullopt;
  std::string appName = catalog.name(*installed);
  if (text::localizedCaseInsensitiveContains(name, appName)) return std::nullopt;
  return appName;
}

std::string subtitle(std::string_view summary, const std::optional<std::string>& owner) {
  if (!owner) return std::string(summary);
  if (summary.empty()) return *owner;
  return *owner + " \u00B7 " + std::string(summary);
}

std::optional<std::string> site(std::string_view type, const Value::Dict& params,
                                const std::vector<PaymentAccount>& accounts) {
  if (type == Builtins::paymentTriggerType) {
    // The provider of the accounts the trigger listens to, found as the trigger finds them;
    // none while it listens to every account.
    const std::string account = setting(params, "account").value_or("");
    // The view may point into account, so account has to stay a named local while chosen is in
    // use.
    const std::string_view chosen = text::trimmedSpacesAndTabs(account);
    // A setting with the provider prefix is settled here: an unknown provider gives no site, and
    // the account labels are not tried.
    if (chosen.starts_with(Builtins::paymentProviderPrefix)) {
      const auto provider = paymentProviderFromRaw(chosen.substr(Builtins::paymentProviderPrefix.size()));
      return provider ? std::optional(std::string(brindlet::site(*provider))) : std::nullopt;
    }
    const auto found = std::ranges::find_if(accounts, [&](const PaymentAccount& a) {
      // An empty setting stands for every account, so it must not match one and borrow that
      // provider's site.
      return !chosen.empty() && Builtins::accountSettingFits(chosen, a.label, rawValue(a.provider));
    });
    if (found != accounts.end()) return std::string(brindlet::site(found->provider));
  }
  if (type == "composePost") {
    // Both a missing channel and one that isn't recognised end as x: the inner value_or covers the
    // first, the outer one the second.
    const PostChannel channel = postChannelFromRaw(setting(params, "channel").value_or("x")).value_or(PostChannel::x);
    return brindlet::site(channel, setting(params, "server").value_or(""));
  }
  return std::nullopt;
}

Source source(std::string_view type, const Value::Dict& params, const std::vector<ParamSpec>& specs,
              const std::vector<std::string>& apps, const std::vector<PaymentAccount>& accounts,
              const AppCatalog& catalog) {
  // Only the first setting of the app kind is looked at; when it is missing or empty, the later
  // rules get their turn.
  const auto appSpec = std::find_if(specs.begin(), specs.end(),
                                    [](const ParamSpec& spec) { return spec.kind == ParamKind::app(); });
  if (appSpec != specs.end()) {
    const std::optional<std::string> app = setting(params, appSpec->key);
    if (app && !app->empty()) {
      // Returning here keeps a card from showing some other app's artwork when the chosen app
      // isn't installed.
      if (!catalog.isInstalled(*app)) return {};
      return {Source::Kind::appArtwork, *app};
    }
  }
  if (type == "openURL") {
    const std::optional<std::string> link = setting(params, "url");
    // A link with "{{" still holds a reference, so its host may not be known yet; the later rules
    // decide instead.
    if (link && link->find("{{") == std::string::npos) return {Source::Kind::siteIcon, *link};
  }
  for (const std::string& id : apps) {
    if (catalog.isInstalled(id)) return {Source::Kind::appArtwork, id};
  }
  if (const std::optional<std::string> host = site(type, params, accounts)) {
    return {Source::Kind::siteIcon, "https://" + *host};
  }
  return {};
}

}  // namespace brindlet::ItemPicture
