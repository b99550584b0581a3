/*
 * Stores theme names in a JSON object keyed by desktop, each entry holding up to three strings
 * under "light", "dark" and "shown". Both read and write start by decoding the whole file. write
 * then changes a single desktop's entry and replaces the file with the full object, so loading
 * must come before replacing or the other desktops' entries would be lost.
 */
#include "actions/remembered_themes.h"

#include <optional>
#include <string>

#include "model/json.h"
#include "stores/json_file.h"

namespace brindlet::RememberedThemes {

namespace {

constexpr std::string_view lightKey = "light";
constexpr std::string_view darkKey = "dark";
constexpr std::string_view shownKey = "shown";

Value::Dict stored(const std::filesystem::path& file) {
  const auto decode = [](const Value& json) -> std::optional<Value::Dict> {
    if (const Value::Dict* entries = json.dictPayload()) return *entries;
    return std::nullopt;
  };
  return JsonFile::loadOwn(file, "the themes Set Appearance gives back", {}, decode).value_or(Value::Dict{});
}

// A missing key and a value that isn't a string both come out as empty text.
std::string textAt(const Value& entry, std::string_view key) {
  const Value* found = entry.find(key);
  const std::string* text = found ? found->stringPayload() : nullptr;
  return text ? *text : std::string();
}

}  // namespace

ThemeSwitch::Memory read(const std::filesystem::path& file, std::string_view desktop) {
  const Value::Dict entries = stored(file);
  const auto found = entries.find(std::string(desktop));
  if (found == entries.end()) return {};
  const Value& entry = found->second;
  return {.own = {.light = textAt(entry, lightKey), .dark = textAt(entry, darkKey)},
          .shown = textAt(entry, shownKey)};
}

void write(const std::filesystem::path& file, std::string_view desktop, const ThemeSwitch::Memory& memory) {
  Value::Dict entries = stored(file);
  Value::Dict mine;
  for (const auto& [key, theme] : {std::pair{lightKey, &memory.own.light}, std::pair{darkKey, &memory.own.dark},
                                   std::pair{shownKey, &memory.shown}}) {
    // Empty names are left out; read turns the missing key back into empty text.
    if (!theme->empty()) mine.emplace(key, *theme);
  }
  // With all three names empty, the desktop's entry is removed instead of staying behind as an
  // empty object.
  if (mine.empty()) {
    entries.erase(std::string(desktop));
  } else {
    entries.insert_or_assign(std::string(desktop), Value(std::move(mine)));
  }
  JsonFile::replace(file, json::write(Value(std::move(entries)), {.pretty = true}));
}

}  // namespace brindlet::RememberedThemes
