// Reading a manifest from JSON by hand, so that the first failure names its place: the members
// on the way joined with ".", a list's element as "Index " and its position. Members are read
// in the order of the model's fields and a list's elements in order, each completely before
// the next, so the failure reported is the first one met in that order.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "model/json.h"
#include "plugins/plugin_manifest.h"
#include "text/text.h"

namespace brindlet {

namespace {

// Decoder::fail throws this with the finished sentence, and load turns it into the single problem
// of an Invalid.
struct DecodingFailure {
  std::string problem;
};

// Reads the members of one JSON object and knows the path that led to it from the manifest's root.
// The getters that take a fallback or return an optional treat a missing member and an explicit
// null alike, but throw for a member of another kind, so a mistyped value is reported and not
// silently replaced.
class Decoder {
 public:
  Decoder(const Value& value, std::vector<std::string> path) : value_(value), path_(std::move(path)) {
    if (!value.isDict()) fail(" has the wrong kind of value", path_);
  }

  std::string requiredString(const std::string& key) const {
    const Value& value = required(key);
    if (!value.isString()) wrongKind(key);
    return *value.stringPayload();
  }

  std::optional<std::string> optionalString(const std::string& key) const {
    const Value* value = present(key);
    if (value == nullptr) return std::nullopt;
    if (!value->isString()) wrongKind(key);
    return *value->stringPayload();
  }

  // The fallback stands in only for a missing or null member; an empty string in the manifest
  // stays empty.
  std::string string(const std::string& key, std::string fallback) const {
    return optionalString(key).value_or(std::move(fallback));
  }

  std::int64_t integer(const std::string& key, std::int64_t fallback) const {
    const Value* value = present(key);
    if (value == nullptr) return fallback;
    const double* number = value->numberPayload();
    // Whole numbers only, and only those a 64-bit integer holds.
    if (number == nullptr || std::trunc(*number) != *number || *number < -0x1p63 ||
        *number >= 0x1p63) {
      wrongKind(key);
    }
    // The checks above keep this cast defined. NaN differs from itself and so fails the trunc
    // comparison, and the infinities fail the range. The bounds are uneven because -2^63 fits a
    // 64-bit integer while 2^63 is one too many. So 3.0 gives 3, and 3.5 is refused.
    return static_cast<std::int64_t>(*number);
  }

  double number(const std::string& key, double fallback) const {
    const Value* value = present(key);
    if (value == nullptr) return fallback;
    if (value->numberPayload() == nullptr) wrongKind(key);
    return *value->numberPayload();
  }

  bool boolean(const std::string& key, bool fallback) const {
    const Value* value = present(key);
    if (value == nullptr) return fallback;
    if (value->boolPayload() == nullptr) wrongKind(key);
    return *value->boolPayload();
  }

  // Keeps whatever kind of value the manifest gives. An explicit null counts as absent, so for a
  // parameter's "default" it leaves the choice to paramSpec.
  std::optional<Value> anyValue(const std::string& key) const {
    const Value* value = present(key);
    if (value == nullptr) return std::nullopt;
    return *value;
  }

  // A list whose elements read() takes one by one, each with its own path.
  template <class Element, class Read>
  std::optional<std::vector<Element>> optionalList(const std::string& key, Read read) const {
    const Value* value = present(key);
    if (value == nullptr) return std::nullopt;
    if (!value->isList()) wrongKind(key);
    std::vector<Element> elements;
    const Value::List& list = *value->listPayload();
    for (std::size_t i = 0; i < list.size(); ++i) {
      // A fresh copy for each element, so that one element's place doesn't pile up on the last
      // one's. A first output without a key, in the second event, is reported at "events.Index
      // 1.outputs.Index 0.key".
      std::vector<std::string> path = path_;
      path.push_back(key);
      path.push_back("Index " + std::to_string(i));
      elements.push_back(read(list[i], std::move(path)));
    }
    return elements;
  }

  // For lists where absent and empty mean the same. Where the difference matters, as with an
  // action's command, optionalList is used instead.
  template <class Element, class Read>
  std::vector<Element> list(const std::string& key, Read read) const {
    return optionalList<Element>(key, read).value_or(std::vector<Element>{});
  }

  // Static, so that stringElement can report a failure without having a Decoder. The path
  // {"actions", "Index 0", "key"} with the ending " is missing" reads “actions.Index 0.key” is
  // missing.
  [[noreturn]] static void fail(const std::string& ending, const std::vector<std::string>& path) {
    std::string joined;
    for (const std::string& part : path) joined += (joined.empty() ? "" : ".") + part;
    throw DecodingFailure{"\u201C" + joined + "\u201D" + ending};
  }

 private:
  // The member, or nothing when it is missing or null.
  const Value* present(const std::string& key) const {
    const Value* value = value_.find(key);
    return value == nullptr || value->isNull() ? nullptr : value;
  }

  // Unlike present(), this tells null from missing: a required member that is null has the wrong
  // kind of value.
  const Value& required(const std::string& key) const {
    const Value* value = value_.find(key);
    if (value == nullptr) fail(" is missing", at(key));
    if (value->isNull()) wrongKind(key);
    return *value;
  }

  // The getters dereference a payload pointer straight after their check, so they rely on this
  // never returning.
  [[noreturn]] void wrongKind(const std::string& key) const {
    fail(" has the wrong kind of value", at(key));
  }

  std::vector<std::string> at(const std::string& key) const {
    std::vector<std::string> path = path_;
    path.push_back(key);
    return path;
  }

  // A reference, not a copy: the JSON value must outlive the Decoder. It does here because load
  // keeps the whole document alive while manifest() runs.
  const Value& value_;
  std::vector<std::string> path_;
};

// Reads a list element that is a plain string. It can't go through a Decoder, whose constructor
// refuses anything but an object. A null element fails here, although a null member would count as
// missing.
std::string stringElement(const Value& value, const std::vector<std::string>& path) {
  if (!value.isString()) Decoder::fail(" has the wrong kind of value", path);
  return *value.stringPayload();
}

PluginManifest::Output output(const Value& value, std::vector<std::string> path) {
  const Decoder d(value, std::move(path));
  PluginManifest::Output o;
  o.key = d.requiredString("key");
  // The key is read before the label because it is the label's fallback; the choices, parameters,
  // events and actions below do the same.
  o.label = d.string("label", o.key);
  o.sample = d.optionalString("sample");
  o.values = d.optionalList<std::string>("values", stringElement);
  return o;
}

PluginManifest::ChoiceSpec choice(const Value& value, std::vector<std::string> path) {
  const Decoder d(value, std::move(path));
  PluginManifest::ChoiceSpec c;
  c.value = d.requiredString("value");
  c.label = d.string("label", c.value);
  return c;
}

PluginManifest::Param param(const Value& value, std::vector<std::string> path) {
  const Decoder d(value, std::move(path));
  PluginManifest::Param p;
  p.key = d.requiredString("key");
  p.label = d.string("label", p.key);
  // Any string is accepted here; paramSpec gives the kinds it doesn't know a text field.
  p.kind = d.string("kind", "text");
  p.defaultValue = d.anyValue("default");
  p.placeholder = d.string("placeholder", "");
  p.help = d.string("help", "");
  p.choices = d.list<PluginManifest::ChoiceSpec>("choices", choice);
  p.required = d.boolean("required", false);
  return p;
}

// The members that events and actions share, which come first in both.
template <class Item>
Item itemHead(const Decoder& d) {
  Item item;
  item.key = d.requiredString("key");
  item.name = d.string("name", item.key);
  item.summary = d.string("summary", "");
  item.icon = d.optionalString("icon");
  return item;
}

PluginManifest::Event event(const Value& value, std::vector<std::string> path) {
  const Decoder d(value, std::move(path));
  PluginManifest::Event e = itemHead<PluginManifest::Event>(d);
  e.outputs = d.list<PluginManifest::Output>("outputs", output);
  return e;
}

PluginManifest::Action action(const Value& value, std::vector<std::string> path) {
  const Decoder d(value, std::move(path));
  PluginManifest::Action a = itemHead<PluginManifest::Action>(d);
  a.params = d.list<PluginManifest::Param>("params", param);
  a.outputs = d.list<PluginManifest::Output>("outputs", output);
  // Only the kind is checked here. The range is left to validate(), which reports it beside the
  // other problems and doesn't stop at the first.
  a.timeout = d.number("timeout", 10.0);
  // Stays optional so that a command given as an empty list can be told from none: validate()
  // refuses the first, and the second lets the action go another way.
  a.command = d.optionalList<std::string>("command", stringElement);
  a.open = d.optionalString("open");
  a.applescript = d.optionalString("applescript");
  return a;
}

// The root has an empty path, so a member's place starts with its own name. A document that isn't
// an object fails in the Decoder's constructor, before any member is read.
PluginManifest manifest(const Value& value) {
  const Decoder d(value, {});
  PluginManifest m;
  m.format = d.integer("format", 1);
  m.id = d.requiredString("id");
  m.name = d.string("name", m.id);
  m.icon = d.string("icon", std::string(PluginManifest::defaultIcon));
  m.bundleID = d.optionalString("bundleID");
  m.iconApps = d.list<std::string>("iconApps", stringElement);
  m.events = d.list<PluginManifest::Event>("events", event);
  m.actions = d.list<PluginManifest::Action>("actions", action);
  return m;
}

}  // namespace

// Works in three stages, each ending in Invalid on failure: parsing and decoding give one problem,
// while validation gives all that it finds. A manifest is returned only when every stage has
// passed.
PluginManifest PluginManifest::load(std::string_view bytes) {
  Value document;
  try {
    // The exception's content doesn't matter: the handler below catches everything, so bad UTF-8
    // and bad JSON give the same message.
    if (!text::isValidUtf8(bytes)) throw DecodingFailure{};
    document = json::parse(bytes);
  } catch (...) {
    throw Invalid({"Not valid JSON"});
  }
  PluginManifest decoded;
  try {
    decoded = manifest(document);
  } catch (const DecodingFailure& failure) {
    throw Invalid({failure.problem});
  }
  if (std::vector<std::string> problems = decoded.validate(); !problems.empty()) {
    throw Invalid(std::move(problems));
  }
  return decoded;
}

}  // namespace brindlet
