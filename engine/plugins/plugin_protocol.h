#pragma once
// The contract between Brindlet and the apps that extend it: the protocol version, the names
// of the bus messages that carry plugin traffic, the manifest's file name inside an app, the
// link scheme with its two kinds of link, the type ids of plugin items, and the three JSON
// messages. Constants and pure functions.
#include <optional>
#include <string>
#include <string_view>

#include "base/uuid.h"
#include "model/macro.h"
#include "model/value.h"

namespace brindlet {

// An event a plugin app (or the command line) reports.
struct PluginEventMessage {
  std::string plugin;
  std::string event;
  std::optional<Value::Dict> payload{};

  // Compact JSON; a missing payload is left out.
  std::string json() const;
  // Nothing when the text isn't such a message.
  static std::optional<PluginEventMessage> decode(std::string_view text);
  friend bool operator==(const PluginEventMessage&, const PluginEventMessage&) = default;
};

// The host asks a plugin's app to carry out an action.
struct PluginRequest {
  std::string id;  // upper-case UUID text
  std::string action;
  Value::Dict params;

  std::string json() const;
  static std::optional<PluginRequest> decode(std::string_view text);
  friend bool operator==(const PluginRequest&, const PluginRequest&) = default;
};

// A plugin app's answer; with an error, the outputs are not used.
struct PluginResponse {
  std::string id;
  std::optional<Value::Dict> outputs{};
  std::optional<std::string> error{};

  std::string json() const;
  static std::optional<PluginResponse> decode(std::string_view text);
  friend bool operator==(const PluginResponse&, const PluginResponse&) = default;
};

}  // namespace brindlet

namespace brindlet::PluginProtocol {

inline constexpr int version = 1;
inline constexpr std::string_view hello = "brindlet.plugin.hello";
inline constexpr std::string_view announce = "brindlet.plugin.announce";
inline constexpr std::string_view event = "brindlet.plugin.event";
inline constexpr std::string_view response = "brindlet.plugin.response";
inline constexpr std::string_view bundleManifestName = "brindlet-plugin.json";
inline constexpr std::string_view urlScheme = "brindlet";

// "brindlet.plugin.request." + the plugin id.
std::string request(std::string_view pluginID);
// "plugin:" + plugin id + "." + key, unchecked.
std::string triggerType(std::string_view plugin, std::string_view event);
std::string actionType(std::string_view plugin, std::string_view action);

// brindlet://emit/<plugin>.<event>?name=value…: the event it reports (its payload present,
// also when empty), or nothing for any other link.
std::optional<PluginEventMessage> eventMessage(std::string_view link);

struct RunRequest {
  Uuid macroID;
  Value::Dict inputs;
  friend bool operator==(const RunRequest&, const RunRequest&) = default;
};
// brindlet://run/<macro id>?name=value…, or nothing for any other link.
std::optional<RunRequest> runRequest(std::string_view link);
// "brindlet://run/" + the macro's id in upper case.
std::string runLink(const Macro& macro);

}  // namespace brindlet::PluginProtocol
