// Resolving a step's or condition's settings: defaults filled in, then every {{reference}}
// replaced by the value it names. The global store is read, and the clock looked at, at most
// once per call and only when some setting refers to them, so one step sees one snapshot of
// the globals and one instant. Only the globals the settings name are copied out of the store,
// all of them only for a reference to the whole dictionary.
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "catalogue/builtin_values.h"
#include "model/reference_roots.h"
#include "model/template.h"
#include "run/engine_core.h"
#include "stores/global_store.h"
#include "text/text.h"

namespace brindlet {

namespace {

// A setting as it is resolved: a text setting's template is parsed once (or kept with the
// macros), both to learn which roots it reads and to resolve it.
struct Setting {
  const std::string& key;
  const Value& value;
  std::shared_ptr<const Template> parsed;  // a text that holds a reference
};

// Whether the setting refers to the root, as the first part of one of its references.
bool refersTo(const Setting& setting, std::string_view root) {
  if (!setting.parsed) return setting.value.references(root);
  const std::vector<Template::Segment>& segments = setting.parsed->segments();
  return std::any_of(segments.begin(), segments.end(), [root](const Template::Segment& segment) {
    const Template::Path* path = segment.referencePath();
    return path && text::canonicallyEqual(path->front(), root);
  });
}

bool anyReferences(const std::vector<Setting>& settings, std::string_view root) {
  return std::any_of(settings.begin(), settings.end(),
                     [root](const Setting& setting) { return refersTo(setting, root); });
}

// The names of the globals the settings read, or nothing when one of them may read them all:
// a reference to the whole dictionary, or a value whose references aren't parsed here.
std::optional<std::vector<std::string>> globalsNamed(const std::vector<Setting>& settings) {
  std::vector<std::string> names;
  for (const Setting& setting : settings) {
    if (!setting.parsed) {
      if (setting.value.references(ReferenceRoots::global)) return std::nullopt;
      continue;
    }
    for (const Template::Segment& segment : setting.parsed->segments()) {
      const Template::Path* path = segment.referencePath();
      if (!path || !text::canonicallyEqual(path->front(), ReferenceRoots::global)) continue;
      if (path->size() == 1) return std::nullopt;
      names.push_back((*path)[1]);
    }
  }
  return names;
}

// Looks references up in a fixed order of roots: trigger, input, global, now, macro, mac, then
// an earlier step's outputs, then a variable.
class ReferenceLookup {
 public:
  ReferenceLookup(const ReferenceScope& scope, Value globals, Value now)
      : scope_(scope), globals_(std::move(globals)), now_(std::move(now)) {}

  Value operator()(const Value::Path& path) {
    const Value& root = rootValue(path);
    if (path.size() == 1) return root;
    std::optional<Value> found = root.valueAt(Value::Path(path.begin() + 1, path.end()));
    if (!found) throw BrindletError::unresolvedReference(Template::pathText(path));
    return std::move(*found);
  }

 private:
  const Value& rootValue(const Value::Path& path) {
    const std::string& name = path.front();
    if (name == ReferenceRoots::trigger) return scope_.trigger;
    if (name == ReferenceRoots::input) return scope_.inputs;
    if (name == ReferenceRoots::global) return globals_;
    if (name == ReferenceRoots::now) return now_;
    if (name == ReferenceRoots::macro) {
      if (!macro_) macro_ = Value::dict({{"name", scope_.macroName}});
      return *macro_;
    }
    if (name == ReferenceRoots::computer) {
      if (!mac_) mac_ = Value(scope_.readsNothing ? BuiltinValues::macStandIns() : BuiltinValues::macValues());
      return *mac_;
    }
    for (const Variables* names : {scope_.outputs, scope_.locals}) {
      if (!names) continue;
      if (auto found = names->find(name); found != names->end()) return found->second;
    }
    throw BrindletError::unresolvedReference(Template::pathText(path));
  }

  const ReferenceScope& scope_;
  const Value globals_;
  const Value now_;
  std::optional<Value> macro_;
  std::optional<Value> mac_;
};

// A setting resolved by its action's own rule when it has one (a script quotes the values it
// is given), else as a plain template.
Value resolvedSetting(const Setting& setting, const ReferenceScope& scope, const Value::Lookup& lookup) {
  if (scope.resolutions && setting.value.isString()) {
    if (auto own = scope.resolutions->find(setting.key); own != scope.resolutions->end()) {
      return own->second(*setting.value.stringPayload(), lookup);
    }
  }
  if (setting.parsed) return setting.parsed->resolve(lookup);
  return setting.value.resolvingTemplates(lookup);
}

}  // namespace

asio::awaitable<Params> EngineCore::resolve(const Value::Dict& settings, const std::vector<ParamSpec>& paramSpecs,
                                            ReferenceScope scope) {
  // The defaults of the settings that are missing, as Params adds them.
  Value::Dict defaults;
  for (const ParamSpec& param : paramSpecs) {
    if (!settings.contains(param.key)) defaults.try_emplace(param.key, param.defaultValue);
  }
  // Both in key order, as one dictionary of them would be, without copying the settings.
  std::vector<Setting> parsedSettings;
  parsedSettings.reserve(settings.size() + defaults.size());
  for (auto given = settings.begin(), added = defaults.cbegin(); given != settings.end() || added != defaults.cend();) {
    const bool takeGiven =
        added == defaults.cend() || (given != settings.end() && text::canonicalCompare(given->first, added->first) < 0);
    const auto& [key, value] = *(takeGiven ? given++ : added++);
    parsedSettings.push_back(Setting{key, value, settingTemplates_.templateOf(value)});
  }
  Value globals{Value::Dict{}};
  if (anyReferences(parsedSettings, ReferenceRoots::global)) {
    std::optional<std::vector<std::string>> named = globalsNamed(parsedSettings);
    Value::Dict read;
    if (named) {
      read = co_await globals_->some(std::move(*named));
    } else {
      read = co_await globals_->all();
    }
    globals = Value(std::move(read));
  }
  Value now{Value::Dict{}};
  if (anyReferences(parsedSettings, ReferenceRoots::now)) {
    now = Value(BuiltinValues::nowValues(services_->clock(), TimeZone::current()));
  }

  ReferenceLookup lookup(scope, std::move(globals), std::move(now));
  const Value::Lookup resolveReference = [&lookup](const Value::Path& path) { return lookup(path); };
  Value::Dict resolved;
  for (const Setting& setting : parsedSettings) {
    resolved.emplace_hint(resolved.end(), setting.key, resolvedSetting(setting, scope, resolveReference));
  }
  co_return Params(std::move(resolved));
}

}  // namespace brindlet
