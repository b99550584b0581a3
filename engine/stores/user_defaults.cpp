#include "stores/user_defaults.h"

#include "base/app_info.h"
#include "base/atomic_file.h"
#include "model/json.h"
#include "base/brindlet_error.h"

namespace brindlet {

UserDefaults::UserDefaults() : UserDefaults(AppInfo::userDefaultsFile()) {}

UserDefaults::UserDefaults(std::filesystem::path file) : file_(std::move(file)) {
  AtomicFile::removeLeftoversOf(file_);
}

Value::Dict UserDefaults::read() const {
  std::optional<std::string> content = AtomicFile::read(file_);
  if (!content) return {};
  try {
    Value stored = json::parse(*content);
    if (const Value::Dict* entries = stored.dictPayload()) return *entries;
  } catch (const BrindletError&) {
    // A file that is not JSON reads as an empty store; the next change replaces it.
  }
  return {};
}

void UserDefaults::write(const Value::Dict& entries) const {
  json::WriteOptions options;
  options.pretty = true;
  AtomicFile::write(file_, json::write(Value(entries), options));
}

std::optional<Value> UserDefaults::value(std::string_view key) const {
  Value::Dict entries = read();
  auto found = entries.find(std::string(key));
  if (found == entries.end()) return std::nullopt;
  return found->second;
}

bool UserDefaults::boolValue(std::string_view key, bool fallback) const {
  std::optional<Value> stored = value(key);
  const bool* payload = stored ? stored->boolPayload() : nullptr;
  return payload ? *payload : fallback;
}

double UserDefaults::numberValue(std::string_view key, double fallback) const {
  std::optional<Value> stored = value(key);
  const double* payload = stored ? stored->numberPayload() : nullptr;
  return payload ? *payload : fallback;
}

std::string UserDefaults::stringValue(std::string_view key, std::string_view fallback) const {
  std::optional<Value> stored = value(key);
  const std::string* payload = stored ? stored->stringPayload() : nullptr;
  return payload ? *payload : std::string(fallback);
}

void UserDefaults::set(std::string_view key, const Value& value) {
  Value::Dict entries = read();
  entries.insert_or_assign(std::string(key), value);
  write(entries);
}

void UserDefaults::remove(std::string_view key) {
  Value::Dict entries = read();
  auto found = entries.find(std::string(key));
  if (found == entries.end()) return;
  entries.erase(found);
  write(entries);
}

}  // namespace brindlet
