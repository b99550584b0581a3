/*
 * Builds the titles and items of menus for settings with known values, both fixed choices and
 * devices. The stored text decides what is checked, and each list ends with the "Other" item.
 * showsTextField then tells whether the choice list alone is enough or the text needs a field.
 */
#include "core/fields/known_value_menus.h"

#include <algorithm>

#include "catalogue/device_choices.h"

namespace brindlet::KnownValueMenus {

namespace {

// The missing value sets this item apart from the "any" item of deviceItems, whose value is an
// empty text.
Item otherItem() { return {.text = "Other\u2026", .value = std::nullopt, .dividerBefore = true}; }

}  // namespace

bool isChoice(const std::vector<Choice>& choices, const std::string& text) {
  return std::ranges::find(choices, text, &Choice::value) != choices.end();
}

std::string knownTitle(const std::vector<Choice>& choices, const std::string& text) {
  const auto chosen = std::ranges::find(choices, text, &Choice::value);
  // The title is the choice's label, though the match is on its value; a text that matches no
  // choice shows as "Other".
  if (chosen != choices.end()) return chosen->label;
  return text.empty() ? "Choose" : "Other";
}

std::vector<Item> knownItems(const std::vector<Choice>& choices, const std::string& text) {
  std::vector<Item> items;
  for (const Choice& choice : choices) {
    items.push_back({.text = choice.label, .value = choice.value, .checked = choice.value == text});
  }
  items.push_back(otherItem());
  return items;
}

bool showsTextField(const std::vector<Choice>& choices, const std::string& text, bool typing) {
  // typing keeps the field open while the text is empty or happens to equal a choice.
  return typing || (!text.empty() && !isChoice(choices, text));
}

std::string anyText(DeviceKind kind, const std::string& placeholder) {
  return placeholder.empty() ? "Any " + std::string(noun(kind)) : placeholder;
}

std::string deviceTitle(DeviceKind kind, const std::string& placeholder, const std::string& name) {
  return name.empty() ? anyText(kind, placeholder) : name;
}

std::vector<Item> deviceItems(DeviceKind kind, const std::string& placeholder, const std::string& name,
                              const std::vector<std::string>& available) {
  std::vector<Item> items{{.text = anyText(kind, placeholder), .value = "", .checked = name.empty()}};
  // Only the first device carries the divider, which parts the devices from the "any" item;
  // without devices none is added.
  bool divider = true;
  for (const std::string& present : available) {
    items.push_back({.text = present, .value = present, .checked = present == name, .dividerBefore = divider});
    divider = false;
  }
  const DeviceChoices choices(available, name);
  if (choices.other) {
    // The wording tells a partial name that fits some device from one that fits none at present.
    const std::string text = choices.otherMatchesSomething() ? "Names with \u201C" + *choices.other + "\u201D"
                                                             : *choices.other + " (not here now)";
    items.push_back({.text = text, .value = *choices.other, .checked = true, .dividerBefore = true});
  }
  items.push_back(otherItem());
  return items;
}

}  // namespace brindlet::KnownValueMenus
