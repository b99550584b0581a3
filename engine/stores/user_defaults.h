#pragma once
// UserDefaults: the person's settings, one JSON object in one file shared by the application
// and the command line. The command line's store reads the file afresh on every read and
// rewrites it whole, atomically, on every change. The application's one store reads the file
// once and then answers from memory; each change hands the whole file to a FileSaver and is
// told to the store's listener. A file that is there but can't be read as a JSON object is
// never replaced: the first change moves it aside (to "defaults.json.unreadable") and starts
// again from the defaults, and the person is told once.
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "model/value.h"
#include "stores/file_saver.h"

namespace brindlet {

class UserDefaults {
 public:
  // By default the store at AppInfo::userDefaultsFile().
  UserDefaults();
  explicit UserDefaults(std::filesystem::path file);
  // The application's store: the file is read now and never again; the saver writes each
  // change (and the file's `done` hears how; a failed write is kept, FileSaver::IfFailed), one
  // thread at a time or several.
  explicit UserDefaults(SavedFile file);
  // A store in memory only (a preview's): it starts with the entries; its changes are kept and
  // told, and written nowhere.
  explicit UserDefaults(Value::Dict entries);
  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;

  const std::filesystem::path& file() const { return file_; }

  // The stored value, or nothing when the key was never set. A file that is missing or cannot
  // be read as a JSON object reads as an empty store.
  std::optional<Value> value(std::string_view key) const;
  // The stored value when it is of the asked type, else the fallback.
  bool boolValue(std::string_view key, bool fallback = false) const;
  double numberValue(std::string_view key, double fallback = 0) const;
  std::string stringValue(std::string_view key, std::string_view fallback = {}) const;

  // Stores or removes one key and writes the file (keys sorted, pretty). Throws BrindletError
  // when the value holds a number that is not finite, or when the command line's store can't
  // write the file (the old file stays).
  void set(std::string_view key, const Value& value);
  void remove(std::string_view key);

  // Once after a settings file was moved aside (by this process or another), the sentence
  // that tells the person; nothing otherwise. A file that can't be read now is moved aside
  // first, so the application tells it at start.
  std::optional<std::string> takeSetAsideNotice();

  // Hears each key that a change through this store set or removed, on the thread that made
  // the change, after it was made.
  using OnChange = std::function<void(const std::string& key)>;
  void setOnChange(OnChange onChange);

 private:
  struct Stored {
    Value::Dict entries;
    bool unreadable = false;  // a file is there that isn't a JSON object
  };
  // The members below hold the lock.
  Stored stored() const;
  // The entries a change starts from: the stored ones, or, when the file can't be read, none
  // but the note of where it was moved.
  Value::Dict forChange();
  void write(const Value::Dict& entries);
  // Tells the listener, without the lock.
  void changed(std::string_view key) const;

  std::filesystem::path file_;
  std::shared_ptr<FileSaver> saver_;  // none: the command line's store, or one in memory
  bool inMemory_ = false;
  FileSaver::Done saved_;
  mutable std::mutex lock_;
  std::optional<Stored> cached_;  // the application's store: what the file holds once written
  OnChange onChange_;
};

}  // namespace brindlet
