/*
 * Writes and reads the JSON messages exchanged with plugin apps, and builds and takes apart the
 * links and names that go with them. Each decode() parses the text into a dictionary and checks
 * its members through shared readers; members it doesn't know are ignored. Links pass through
 * linkOfKind(), which settles scheme, host and query, and the caller then gives the path its
 * meaning. A text or link that doesn't fit gives an empty optional, and no state is kept between
 * calls.
 */
#include "plugins/plugin_protocol.h"

#include <utility>
#include <vector>

#include "model/json.h"
#include "model/template.h"
#include "plugins/plugin_manifest.h"
#include "text/text.h"
#include "text/url.h"

namespace brindlet {

namespace {

// A required text member: false when it is missing or not a text.
bool readText(const Value::Dict& dict, const char* key, std::string& out) {
  const auto found = dict.find(key);
  if (found == dict.end() || !found->second.isString()) return false;
  out = *found->second.stringPayload();
  return true;
}

// An optional member: false when it is present (not null) with the wrong kind.
bool readOptionalDict(const Value::Dict& dict, const char* key, std::optional<Value::Dict>& out) {
  // Null counts as absent: the result is true and `out` stays empty. A caller that needs the
  // member must therefore test `out` as well, as PluginRequest::decode() does.
  const auto found = dict.find(key);
  if (found == dict.end() || found->second.isNull()) return true;
  if (!found->second.isDict()) return false;
  out = *found->second.dictPayload();
  return true;
}

std::string compact(Value::Dict dict) { return json::write(Value(std::move(dict))); }

// Scheme and host (any case) name the kind of link; gives the path without the slashes at
// its ends, and the query's typed items.
std::optional<std::pair<std::string, Value::Dict>> linkOfKind(std::string_view link,
                                                              std::string_view kind) {
  const auto url = Url::parse(link);
  // Only the link's side is lowercased, so `kind` has to be given in lower case. The host is
  // tested before it is dereferenced.
  if (!url || text::lowercased(url->scheme()) != PluginProtocol::urlScheme || !url->host() ||
      text::lowercased(*url->host()) != kind) {
    return std::nullopt;
  }
  // Only the ends are trimmed: "//a/b/" becomes "a/b".
  std::string_view path = url->path();
  while (path.starts_with('/')) path.remove_prefix(1);
  while (path.ends_with('/')) path.remove_suffix(1);
  Value::Dict values;
  for (const Url::QueryItem& item : url->queryItems()) {
    // An item whose name is no identifier is skipped without refusing the link. Of items with the
    // same name the last one wins, and an item without a value is read as an empty text.
    if (!Template::isIdentifier(item.name)) continue;
    values.insert_or_assign(item.name, Value::inferred(item.value.value_or("")));
  }
  return std::pair(std::string(path), std::move(values));
}

}  // namespace

std::string PluginEventMessage::json() const {
  Value::Dict dict{{"plugin", Value(plugin)}, {"event", Value(event)}};
  // An empty payload is still written, so that it stays distinct from none when decoded.
  if (payload) dict.insert_or_assign("payload", Value(*payload));
  return compact(std::move(dict));
}

std::optional<PluginEventMessage> PluginEventMessage::decode(std::string_view text) {
  const auto dict = json::parseObject(text);
  PluginEventMessage message;
  if (!dict || !readText(*dict, "plugin", message.plugin) ||
      !readText(*dict, "event", message.event) ||
      !readOptionalDict(*dict, "payload", message.payload)) {
    return std::nullopt;
  }
  return message;
}

std::string PluginRequest::json() const {
  return compact({{"id", Value(id)}, {"action", Value(action)}, {"params", Value(params)}});
}

std::optional<PluginRequest> PluginRequest::decode(std::string_view text) {
  const auto dict = json::parseObject(text);
  PluginRequest request;
  std::optional<Value::Dict> params;
  // The reader accepts missing or null params, so the last test is what makes them required:
  // {"id":"A","action":"b"} is refused, and adding "params":{} makes it pass.
  if (!dict || !readText(*dict, "id", request.id) || !readText(*dict, "action", request.action) ||
      !readOptionalDict(*dict, "params", params) || !params) {
    return std::nullopt;
  }
  request.params = std::move(*params);
  return request;
}

std::string PluginResponse::json() const {
  Value::Dict dict{{"id", Value(id)}};
  if (outputs) dict.insert_or_assign("outputs", Value(*outputs));
  if (error) dict.insert_or_assign("error", Value(*error));
  return compact(std::move(dict));
}

std::optional<PluginResponse> PluginResponse::decode(std::string_view text) {
  const auto dict = json::parseObject(text);
  PluginResponse response;
  if (!dict || !readText(*dict, "id", response.id) ||
      !readOptionalDict(*dict, "outputs", response.outputs)) {
    return std::nullopt;
  }
  // Follows the rule of the optional dictionaries: null means no error, and any other kind than
  // text refuses the whole message. An answer with neither outputs nor error is accepted.
  if (const auto error = dict->find("error"); error != dict->end() && !error->second.isNull()) {
    if (!error->second.isString()) return std::nullopt;
    response.error = *error->second.stringPayload();
  }
  return response;
}

}  // namespace brindlet

namespace brindlet::PluginProtocol {

std::string request(std::string_view pluginID) {
  return "brindlet.plugin.request." + std::string(pluginID);
}

std::string triggerType(std::string_view plugin, std::string_view event) {
  return "plugin:" + std::string(plugin) + "." + std::string(event);
}

// Same form as a trigger type, so an event and an action of one plugin that share a key share the
// id too: both give "plugin:notes.saved" for "notes" and "saved".
std::string actionType(std::string_view plugin, std::string_view action) {
  return triggerType(plugin, action);
}

std::optional<PluginEventMessage> eventMessage(std::string_view link) {
  auto read = linkOfKind(link, "emit");
  if (!read) return std::nullopt;
  // At most two pieces at points, empty ones dropped: leading points are skipped and the
  // second piece is the rest, points and all.
  std::string_view path = read->first;
  while (path.starts_with('.')) path.remove_prefix(1);
  // With ".notes.saved.twice" the leading point is gone by now, the plugin is "notes" and the
  // event text is "saved.twice", which still has to pass the identifier test below. A path without
  // a further point names no event.
  const auto point = path.find('.');
  if (point == std::string_view::npos) return std::nullopt;
  const std::string_view plugin = path.substr(0, point);
  const std::string_view event = path.substr(point + 1);
  if (!PluginManifest::isValidID(plugin) || !Template::isIdentifier(event)) return std::nullopt;
  // Both views point into read->first; only read->second is moved from, so they are still valid
  // here.
  return PluginEventMessage{std::string(plugin), std::string(event), std::move(read->second)};
}

std::optional<RunRequest> runRequest(std::string_view link) {
  auto read = linkOfKind(link, "run");
  if (!read) return std::nullopt;
  // The whole trimmed path must be the id; a slash after it does no harm.
  const auto id = Uuid::parse(read->first);
  if (!id) return std::nullopt;
  return RunRequest{*id, std::move(read->second)};
}

// The link has no query, so reading it back with runRequest() gives empty inputs.
std::string runLink(const Macro& macro) {
  return std::string(urlScheme) + "://run/" + macro.id.string();
}

}  // namespace brindlet::PluginProtocol
