/*
 * Turns a manifest into its JSON value and gives two further views of it: a copy with fewer
 * actions and a list of apps. json() builds the outer dictionary and hands each event and action
 * to a writer of its own, which hands outputs, settings and choices further down, so the calls
 * nest as the JSON does. Members with a default are written even when empty; optional ones leave
 * no key behind when absent.
 */
#include "plugins/plugin_manifest.h"

#include <algorithm>
#include <utility>

#include "text/text.h"

namespace brindlet {

namespace {

Value strings(const std::vector<std::string>& texts) {
  Value::List list;
  for (const std::string& text : texts) list.emplace_back(text);
  return Value(std::move(list));
}

template <class Item>
Value objects(const std::vector<Item>& items, Value (*write)(const Item&)) {
  Value::List list;
  for (const Item& item : items) list.push_back(write(item));
  return Value(std::move(list));
}

// An absent text leaves the key out instead of writing null; a present but empty text is still
// written.
void setIfPresent(Value::Dict& dict, const std::string& key, const std::optional<std::string>& text) {
  if (text) dict.insert_or_assign(key, Value(*text));
}

Value outputJson(const PluginManifest::Output& o) {
  Value::Dict dict{{"key", Value(o.key)}, {"label", Value(o.label)}};
  setIfPresent(dict, "sample", o.sample);
  // An empty but present list is written as an empty list, which keeps it apart from having no
  // fixed set.
  if (o.values) dict.insert_or_assign("values", strings(*o.values));
  return Value(std::move(dict));
}

Value choiceJson(const PluginManifest::ChoiceSpec& c) {
  return Value(Value::Dict{{"value", Value(c.value)}, {"label", Value(c.label)}});
}

Value paramJson(const PluginManifest::Param& p) {
  Value::Dict dict{{"key", Value(p.key)},
                   {"label", Value(p.label)},
                   {"kind", Value(p.kind)},
                   {"placeholder", Value(p.placeholder)},
                   {"help", Value(p.help)},
                   {"choices", objects(p.choices, choiceJson)},
                   {"required", Value(p.required)}};
  // Goes in as it is, whatever its kind, since it is a Value already.
  if (p.defaultValue) dict.insert_or_assign("default", *p.defaultValue);
  return Value(std::move(dict));
}

Value eventJson(const PluginManifest::Event& e) {
  Value::Dict dict{{"key", Value(e.key)},
                   {"name", Value(e.name)},
                   {"summary", Value(e.summary)},
                   {"outputs", objects(e.outputs, outputJson)}};
  setIfPresent(dict, "icon", e.icon);
  return Value(std::move(dict));
}

Value actionJson(const PluginManifest::Action& a) {
  Value::Dict dict{{"key", Value(a.key)},
                   {"name", Value(a.name)},
                   {"summary", Value(a.summary)},
                   {"params", objects(a.params, paramJson)},
                   {"outputs", objects(a.outputs, outputJson)},
                   {"timeout", Value(a.timeout)}};
  setIfPresent(dict, "icon", a.icon);
  if (a.command) dict.insert_or_assign("command", strings(*a.command));
  setIfPresent(dict, "open", a.open);
  setIfPresent(dict, "applescript", a.applescript);
  return Value(std::move(dict));
}

}  // namespace

// The description must read problems_, because the parameter has been moved from by then. This
// relies on problems_ being declared before description_ in the class: members are initialised in
// that order. Problems "a" and "b" give "a; b".
PluginManifest::Invalid::Invalid(std::vector<std::string> problems)
    : problems_(std::move(problems)), description_(text::joined(problems_, "; ")) {}

PluginManifest PluginManifest::withoutCommands() const {
  PluginManifest copy = *this;
  // Actions with just a link to open, or with none of the three ways to run, stay in the copy.
  std::erase_if(copy.actions, [](const Action& action) { return action.runsCode(); });
  return copy;
}

// Nothing is filtered: an app named both as bundleID and among the icon apps is listed twice.
std::vector<std::string> PluginManifest::apps() const {
  std::vector<std::string> list;
  if (bundleID) list.push_back(*bundleID);
  list.insert(list.end(), iconApps.begin(), iconApps.end());
  return list;
}

Value PluginManifest::json() const {
  Value::Dict dict{{"format", Value(static_cast<double>(format))},
                   {"id", Value(id)},
                   {"name", Value(name)},
                   {"icon", Value(icon)},
                   {"iconApps", strings(iconApps)},
                   {"events", objects(events, eventJson)},
                   {"actions", objects(actions, actionJson)}};
  setIfPresent(dict, "bundleID", bundleID);
  return Value(std::move(dict));
}

}  // namespace brindlet
