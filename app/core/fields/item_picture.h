#pragma once
// What a trigger's, condition's or step card shows beside its name: which picture (an app's
// artwork or a website's icon) and the subtitle naming the app the item belongs to. The rules
// only choose; the widgets draw the chosen picture (gui/fields/item_image.h).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/param_description.h"
#include "core/fields/app_catalog.h"
#include "model/value.h"
#include "payments/payment_account.h"

namespace brindlet::ItemPicture {

// The app a card belongs to, for its subtitle: a plugin's item names its plugin (the category,
// when not empty); any other names the first installed app of `apps`, unless the item's own name
// already contains that app's name (ignoring case).
std::optional<std::string> owner(std::string_view type, std::string_view name, std::string_view category,
                                 const std::vector<std::string>& apps, const AppCatalog& catalog);

// The owner, " · " and the summary; the owner alone for an empty summary; the summary without one.
std::string subtitle(std::string_view summary, const std::optional<std::string>& owner);

// The website host of a payment trigger (its account's provider) or a post step (its channel).
std::optional<std::string> site(std::string_view type, const Value::Dict& params,
                                const std::vector<PaymentAccount>& accounts);

// The picture a card shows: the artwork of an app (by id) or the icon of a website (by link).
struct Source {
  enum class Kind { none, appArtwork, siteIcon };
  Kind kind = Kind::none;
  std::string text;  // the app's id, or the link whose host's icon is shown
  friend bool operator==(const Source&, const Source&) = default;
};

// The first rule that applies decides, even when its picture turns out missing: the app in the
// first app setting (an app that isn't installed gives none); an "openURL" step's link without
// references; the first installed app of `apps`; the item's website.
Source source(std::string_view type, const Value::Dict& params, const std::vector<ParamSpec>& specs,
              const std::vector<std::string>& apps, const std::vector<PaymentAccount>& accounts,
              const AppCatalog& catalog);

}  // namespace brindlet::ItemPicture
