#pragma once
// A plugin's manifest: who the plugin is, the events it sends (they become trigger types) and
// the actions it offers (they become action types). Plain values; load() is the one way to
// read a manifest, and it refuses one that breaks a rule.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/value.h"

namespace brindlet {

struct PluginManifest {
  // One value a choice setting offers.
  struct ChoiceSpec {
    std::string value;
    std::string label;  // defaults to the value
    friend bool operator==(const ChoiceSpec&, const ChoiceSpec&) = default;
  };

  // One value an event brings or an action produces.
  struct Output {
    std::string key;
    std::string label;  // defaults to the key
    std::optional<std::string> sample{};
    std::optional<std::vector<std::string>> values{};  // the fixed set it can take
    friend bool operator==(const Output&, const Output&) = default;
  };

  // One setting of an action.
  struct Param {
    std::string key;
    std::string label;  // defaults to the key
    std::string kind = "text";  // the editor's name; the catalogue maps it
    std::optional<Value> defaultValue{};  // JSON key "default"
    std::string placeholder{};
    std::string help{};
    std::vector<ChoiceSpec> choices{};
    bool required = false;
    friend bool operator==(const Param&, const Param&) = default;
  };

  struct Event {
    std::string key;
    std::string name;  // defaults to the key
    std::string summary{};
    std::optional<std::string> icon{};  // none: the plugin's icon
    std::vector<Output> outputs{};
    friend bool operator==(const Event&, const Event&) = default;
  };

  // At most one of command, open and applescript says how the action runs here; with none,
  // the plugin's app carries it out.
  struct Action {
    std::string key;
    std::string name;  // defaults to the key
    std::string summary{};
    std::optional<std::string> icon{};
    std::vector<Param> params{};
    std::vector<Output> outputs{};
    double timeout = 10.0;  // seconds
    std::optional<std::vector<std::string>> command{};
    std::optional<std::string> open{};
    std::optional<std::string> applescript{};

    // It has a command or AppleScript (a link to open doesn't count).
    bool runsCode() const { return command.has_value() || applescript.has_value(); }
    friend bool operator==(const Action&, const Action&) = default;
  };

  // What load() throws: every problem as a sentence; the description joins them with "; ".
  class Invalid : public std::exception {
   public:
    explicit Invalid(std::vector<std::string> problems);
    const std::vector<std::string>& problems() const { return problems_; }
    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }
    friend bool operator==(const Invalid& a, const Invalid& b) { return a.problems_ == b.problems_; }

   private:
    std::vector<std::string> problems_;
    std::string description_;
  };

  static constexpr std::string_view defaultIcon = "puzzlepiece.extension";

  std::int64_t format = 1;  // the plugin protocol version it is written for
  std::string id;
  std::string name;  // defaults to the id
  std::string icon = std::string(defaultIcon);
  std::optional<std::string> bundleID{};  // the well-known bus name the plugin's app owns
  std::vector<std::string> iconApps{};
  std::vector<Event> events{};
  std::vector<Action> actions{};
  // The folder of the app that carried the manifest; set by discovery, never in JSON.
  std::optional<std::string> bundlePath{};

  friend bool operator==(const PluginManifest&, const PluginManifest&) = default;

  // Decodes UTF-8 JSON and validates it. Throws Invalid: one problem for a document that
  // doesn't decode ("Not valid JSON", "“actions.Index 1.key” has the wrong kind of value",
  // "“id” is missing"), or every problem validate() finds.
  static PluginManifest load(std::string_view bytes);
  // The most a manifest's file is read up to: far more than any plugin's events and actions take.
  static constexpr std::size_t largestFile = std::size_t{1} << 20;

  // Every rule the manifest breaks, one sentence each, in the order of the checks.
  std::vector<std::string> validate() const;

  // An ASCII letter, then ASCII letters, digits, "-" and "_": 1 to 64 characters.
  static bool isValidID(std::string_view id);

  // A copy without the actions that run code here (commands and AppleScript): what an app that
  // merely announces itself may offer.
  PluginManifest withoutCommands() const;

  // The bundleID when there is one, then the icon apps.
  std::vector<std::string> apps() const;

  // The JSON form: every required and defaulted member, the optional ones when present, never
  // bundlePath. Loading it again gives an equal manifest (bundlePath aside).
  Value json() const;
};

}  // namespace brindlet
