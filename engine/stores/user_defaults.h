#pragma once
// UserDefaults: the person's settings, one JSON object in one file shared by the application
// and the command line. Every read looks at the file afresh, so what another process wrote is
// seen at once; every change rewrites the whole file atomically. A file that is there but can't
// be read as a JSON object is never replaced: the first change moves it aside (to
// "defaults.json.unreadable") and starts again from the defaults, and the person is told once.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "model/value.h"

namespace brindlet {

class UserDefaults {
 public:
  // By default the store at AppInfo::userDefaultsFile().
  UserDefaults();
  explicit UserDefaults(std::filesystem::path file);

  const std::filesystem::path& file() const { return file_; }

  // The stored value, or nothing when the key was never set. A file that is missing or cannot
  // be read as a JSON object reads as an empty store.
  std::optional<Value> value(std::string_view key) const;
  // The stored value when it is of the asked type, else the fallback.
  bool boolValue(std::string_view key, bool fallback = false) const;
  double numberValue(std::string_view key, double fallback = 0) const;
  std::string stringValue(std::string_view key, std::string_view fallback = {}) const;

  // Stores or removes one key and writes the file (keys sorted, pretty). Throws BrindletError
  // when the file cannot be written (the old file stays) or the value holds a number that is
  // not finite.
  void set(std::string_view key, const Value& value);
  void remove(std::string_view key);

  // Once after a settings file was moved aside (by this process or another), the sentence
  // that tells the person; nothing otherwise. A file that can't be read now is moved aside
  // first, so the application tells it at start.
  std::optional<std::string> takeSetAsideNotice();

 private:
  struct Stored {
    Value::Dict entries;
    bool unreadable = false;  // a file is there that isn't a JSON object
  };
  Stored stored() const;
  Value::Dict read() const { return stored().entries; }
  // The entries a change starts from: the stored ones, or, when the file can't be read, none
  // but the note of where it was moved.
  Value::Dict forChange();
  void write(const Value::Dict& entries) const;

  std::filesystem::path file_;
};

}  // namespace brindlet
