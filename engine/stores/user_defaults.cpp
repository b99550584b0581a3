#include "stores/user_defaults.h"

#include "base/app_info.h"
#include "base/atomic_file.h"
#include "model/json.h"
#include "stores/json_file.h"
#include "base/brindlet_error.h"

namespace brindlet {

namespace {

// Where the set-aside file went, until the person has been told.
constexpr std::string_view setAsideKey = "UnreadableSettingsFile";

// The file's name with ".unreadable" added, numbered when an earlier one is still there.
std::filesystem::path asideName(const std::filesystem::path& file) {
  std::filesystem::path aside = file;
  aside += ".unreadable";
  std::error_code error;
  for (int n = 2; std::filesystem::exists(aside, error); ++n) {
    aside = file;
    aside += ".unreadable-" + std::to_string(n);
  }
  return aside;
}

}  // namespace

UserDefaults::UserDefaults() : UserDefaults(AppInfo::userDefaultsFile()) {}

UserDefaults::UserDefaults(std::filesystem::path file) : file_(std::move(file)) {
  AtomicFile::removeLeftoversOf(file_);
}

UserDefaults::Stored UserDefaults::stored() const {
  std::optional<std::string> content;
  try {
    content = AtomicFile::readIfPresent(file_);
  } catch (const BrindletError&) {
    return {.entries = {}, .unreadable = true};
  }
  if (!content) return {};
  try {
    Value stored = json::parse(*content);
    if (const Value::Dict* entries = stored.dictPayload()) return {.entries = *entries};
  } catch (const BrindletError&) {
  }
  return {.entries = {}, .unreadable = true};
}

Value::Dict UserDefaults::forChange() {
  Stored current = stored();
  if (!current.unreadable) return std::move(current.entries);
  const std::filesystem::path aside = asideName(file_);
  std::error_code error;
  std::filesystem::rename(file_, aside, error);
  if (error) {
    throw BrindletError::message("Your settings file couldn't be read, nor moved aside: " +
                                 error.message());
  }
  return {{std::string(setAsideKey), Value(aside.filename().string())}};
}

void UserDefaults::write(const Value::Dict& entries) const {
  json::WriteOptions options;
  options.pretty = true;
  const std::string text = json::write(Value(entries), options);
  JsonFile::refuseUnreadable(text);
  AtomicFile::write(file_, text);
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
  Value::Dict entries = forChange();
  entries.insert_or_assign(std::string(key), value);
  write(entries);
}

void UserDefaults::remove(std::string_view key) {
  const bool wasReadable = !stored().unreadable;
  Value::Dict entries = forChange();
  if (entries.erase(std::string(key)) > 0 || !wasReadable) write(entries);
}

std::optional<std::string> UserDefaults::takeSetAsideNotice() {
  Value::Dict entries = forChange();
  const auto found = entries.find(std::string(setAsideKey));
  if (found == entries.end()) return std::nullopt;
  const std::string name = found->second.stringValue();
  entries.erase(found);
  write(entries);
  return "Your settings couldn't be read, so Brindlet started again from its defaults. The old "
         "file was kept as \u201C" + (file_.parent_path() / name).string() + "\u201D.";
}

}  // namespace brindlet
