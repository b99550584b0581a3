/*
 * Turns the messages of an agent run into JSON text and back. Decoding first parses the text as an
 * object, then checks the members it needs, and gives nothing rather than a partly filled message
 * when one is missing or of the wrong kind. Encoding writes the same keys that decoding looks for,
 * so the two sides must change together. An answer can also be built straight from a run's record.
 */
#include "agents/agent_run.h"

#include <utility>

#include "model/json.h"

namespace brindlet::AgentRun {

namespace {

// Missing and non-text members both come back as null. The pointer refers into the dictionary, so
// callers copy the text before the dictionary goes.
const std::string* textMember(const Value::Dict& dict, const std::string& key) {
  const auto found = dict.find(key);
  return found == dict.end() ? nullptr : found->second.stringPayload();
}

// Missing and null read as absent; a text is read; anything else spoils the whole message.
bool readOptional(const Value::Dict& dict, const std::string& key, std::optional<std::string>& out) {
  const auto found = dict.find(key);
  if (found == dict.end() || found->second.isNull()) return true;
  const std::string* value = found->second.stringPayload();
  if (value == nullptr) return false;
  out = *value;
  return true;
}

}  // namespace

std::optional<Request> Request::decode(std::string_view text_) {
  const auto dict = json::parseObject(text_);
  if (!dict) return std::nullopt;
  const std::string* request = textMember(*dict, "request");
  const std::string* macro = textMember(*dict, "macro");
  const auto inputs = dict->find("inputs");
  // The end check must come before the iterator is used. An empty object is accepted for a macro
  // without inputs, but a missing or null "inputs" is refused, which is why encode writes the key
  // even when empty.
  if (request == nullptr || macro == nullptr || inputs == dict->end() || !inputs->second.isDict()) {
    return std::nullopt;
  }
  return Request{*request, *macro, *inputs->second.dictPayload()};
}

std::string Request::encode() const {
  return json::write(Value(Value::Dict{{"request", Value(request)},
                                       {"macro", Value(macro)},
                                       {"inputs", Value(inputs)}}));
}

std::optional<Stop> Stop::decode(std::string_view text_) {
  const auto dict = json::parseObject(text_);
  if (!dict) return std::nullopt;
  const std::string* request = textMember(*dict, "request");
  const auto stop = dict->find("stop");
  // Presence of the key isn't enough: {"request":"r1","stop":false} withdraws nothing.
  if (request == nullptr || stop == dict->end() || stop->second != Value(true)) return std::nullopt;
  return Stop{*request};
}

std::string Stop::encode() const {
  return json::write(Value(Value::Dict{{"request", Value(request)}, {"stop", Value(true)}}));
}

Answer Answer::of(std::string request, std::string name, const std::optional<RunRecord>& record) {
  // Filled by position: request, status, error, returned, name, refused. The last five share a
  // type, so a swapped pair would still compile.
  Answer answer{std::move(request), std::nullopt, std::nullopt, std::nullopt, std::move(name), std::nullopt};
  // Without a record only the request and name are set; `refused` stays absent here and is for the
  // caller to fill.
  if (!record) return answer;
  answer.status = std::string(rawValue(record->status));
  answer.error = record->error;
  // An empty return value leaves `returned` absent, so the encoded answer has no such key.
  if (!record->returnValue.isEmpty()) answer.returned = record->returnValue.stringValue();
  return answer;
}

std::optional<Answer> Answer::decode(std::string_view text_) {
  const auto dict = json::parseObject(text_);
  if (!dict) return std::nullopt;
  const std::string* request = textMember(*dict, "request");
  if (request == nullptr) return std::nullopt;
  Answer answer{*request, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
  // One bad member voids the whole answer: "error":null reads as absent, but "error":5 gives
  // nothing even if the status was fine.
  if (!readOptional(*dict, "status", answer.status) || !readOptional(*dict, "error", answer.error) ||
      !readOptional(*dict, "returned", answer.returned) || !readOptional(*dict, "name", answer.name) ||
      !readOptional(*dict, "refused", answer.refused)) {
    return std::nullopt;
  }
  return answer;
}

std::string Answer::encode() const {
  Value::Dict dict{{"request", Value(request)}};
  if (status) dict["status"] = Value(*status);
  if (error) dict["error"] = Value(*error);
  if (returned) dict["returned"] = Value(*returned);
  if (name) dict["name"] = Value(*name);
  if (refused) dict["refused"] = Value(*refused);
  return json::write(Value(std::move(dict)));
}

}  // namespace brindlet::AgentRun
