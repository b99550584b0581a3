#pragma once
// Files whose JSON object is keyed by macro ids: every entry must decode or the whole file reads
// as nothing; keys that are not UUID text are dropped; of two keys naming one id in different
// letter case the first in key order wins.
#include <functional>
#include <map>
#include <optional>

#include "base/uuid.h"
#include "model/value.h"

namespace brindlet {

template <class T>
std::optional<std::map<Uuid, T>> decodeUuidKeyed(
    const Value& object, const std::function<std::optional<T>(const Value&)>& decodeEntry) {
  const Value::Dict* entries = object.dictPayload();
  if (!entries) return std::nullopt;
  std::map<Uuid, T> decoded;
  for (const auto& [key, entry] : *entries) {
    std::optional<T> item = decodeEntry(entry);
    if (!item) return std::nullopt;
    if (std::optional<Uuid> id = Uuid::parse(key)) decoded.emplace(*id, std::move(*item));
  }
  return decoded;
}

}  // namespace brindlet
