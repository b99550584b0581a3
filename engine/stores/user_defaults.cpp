/*
 * Keeps settings as one dictionary that is read whole and written whole. Reads go through
 * stored(), which answers from the cache when there is one and from the file otherwise. Changes
 * take the lock, get their starting entries from forChange(), edit them and pass them to write(),
 * which goes to memory, straight to the file or to the saver. The listener is told after the lock
 * is released.
 */
#include "stores/user_defaults.h"

#include "base/app_info.h"
#include "base/atomic_file.h"
#include "model/json.h"
#include "stores/json_file.h"
#include "stores/unreadable_file.h"
#include "base/brindlet_error.h"

namespace brindlet {

namespace {

// Where the set-aside file went, until the person has been told.
constexpr std::string_view setAsideKey = "UnreadableSettingsFile";

}  // namespace

UserDefaults::UserDefaults() : UserDefaults(AppInfo::userDefaultsFile()) {}

UserDefaults::UserDefaults(std::filesystem::path file) : file_(std::move(file)) {
  AtomicFile::removeLeftoversOf(file_);
}

UserDefaults::UserDefaults(SavedFile file)
    : file_(std::move(file.path)), saver_(std::move(file.saver)), saved_(std::move(file.done)) {
  AtomicFile::removeLeftoversOf(file_);
  // Runs while the cache is still empty, so this one call reads the file; later calls return the
  // cached copy.
  cached_ = stored();
}

UserDefaults::UserDefaults(Value::Dict entries) : inMemory_(true), cached_(Stored{.entries = std::move(entries)}) {}

UserDefaults::Stored UserDefaults::stored() const {
  if (cached_) return *cached_;
  std::optional<std::string> content;
  try {
    content = AtomicFile::readIfPresent(file_);
  } catch (const BrindletError&) {
    return {.entries = {}, .unreadable = true};
  }
  // A missing file is not flagged unreadable, so forChange has nothing to move aside.
  if (!content) return {};
  try {
    Value stored = json::parse(*content);
    // JSON that parses but is no object falls through to the same unreadable result as a parse
    // error.
    if (const Value::Dict* entries = stored.dictPayload()) return {.entries = *entries};
  } catch (const BrindletError&) {
  }
  return {.entries = {}, .unreadable = true};
}

Value::Dict UserDefaults::forChange() {
  Stored current = stored();
  if (!current.unreadable) return std::move(current.entries);
  std::filesystem::path aside;
  try {
    aside = UnreadableFile::setAside(file_);
  } catch (const BrindletError& error) {
    throw BrindletError::message("Your settings file couldn't be read, nor moved aside: " + error.description());
  }
  // The note holds just the file name; takeSetAsideNotice joins it to the settings folder again.
  Value::Dict entries{{std::string(setAsideKey), Value(aside.filename().string())}};
  // The cache drops its unreadable flag at once. Otherwise, if the write that follows threw, the
  // next change would try to move a file that is already gone.
  if (cached_) cached_ = Stored{.entries = entries};
  return entries;
}

void UserDefaults::write(const Value::Dict& entries) {
  json::WriteOptions options;
  options.pretty = true;
  std::string text = json::write(Value(entries), options);
  // Checked before the cache or the file is touched, so a throw here leaves both as they were.
  JsonFile::refuseUnreadable(text);
  if (inMemory_) {
    cached_ = Stored{.entries = entries};
    return;
  }
  if (!saver_) return AtomicFile::write(file_, text);
  // Updated before the saver gets the text, so the next read sees the change without waiting for
  // the disk.
  cached_ = Stored{.entries = entries};
  saver_->save(file_, std::move(text), saved_, FileSaver::IfFailed::kept);
}

// Copies the listener under the lock and calls it outside. The mutex is not recursive, so a
// listener that read a setting while the lock was held would deadlock; for the same reason callers
// must have released it.
void UserDefaults::changed(std::string_view key) const {
  OnChange onChange;
  {
    std::lock_guard guard(lock_);
    onChange = onChange_;
  }
  if (onChange) onChange(std::string(key));
}

void UserDefaults::setOnChange(OnChange onChange) {
  std::lock_guard guard(lock_);
  onChange_ = std::move(onChange);
}

std::optional<Value> UserDefaults::value(std::string_view key) const {
  std::lock_guard guard(lock_);
  const Stored current = stored();
  auto found = current.entries.find(std::string(key));
  if (found == current.entries.end()) return std::nullopt;
  return found->second;
}

bool UserDefaults::boolValue(std::string_view key, bool fallback) const {
  std::optional<Value> stored = value(key);
  // The payload points into the local copy, which has to live until the value is returned.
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
  {
    std::lock_guard guard(lock_);
    Value::Dict entries = forChange();
    entries.insert_or_assign(std::string(key), value);
    write(entries);
  }
  changed(key);
}

void UserDefaults::remove(std::string_view key) {
  bool removed = false;
  {
    std::lock_guard guard(lock_);
    // Noted before forChange, which moves the file and returns entries that no longer show it was
    // unreadable.
    const bool wasReadable = !stored().unreadable;
    Value::Dict entries = forChange();
    removed = entries.erase(std::string(key)) > 0;
    // After a move the entries are written even if the key was absent, or the note of where the
    // old file went would be lost.
    if (removed || !wasReadable) write(entries);
  }
  if (removed) changed(key);
}

std::optional<std::string> UserDefaults::takeSetAsideNotice() {
  std::lock_guard guard(lock_);
  Value::Dict entries = forChange();
  const auto found = entries.find(std::string(setAsideKey));
  if (found == entries.end()) return std::nullopt;
  const std::string name = found->second.stringValue();
  entries.erase(found);
  // The note is erased and written out before the sentence is returned, so the next call finds
  // none.
  write(entries);
  return "Your settings couldn't be read, so Brindlet started again from its defaults. The old "
         "file was kept as \u201C" + (file_.parent_path() / name).string() + "\u201D.";
}

}  // namespace brindlet
