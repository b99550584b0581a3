#pragma once
// The JSON files of the stores: read whole or not at all, replaced atomically (a reader sees
// the old file or the new one, and a failed write leaves the old one).
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "base/atomic_file.h"
#include "model/json.h"
#include "model/value.h"
#include "stores/file_saver.h"
#include "stores/unreadable_file.h"

namespace brindlet::JsonFile {

// The file's JSON, or nothing when the file is missing, unreadable or not JSON (see
// AtomicFile::read). Leftovers of earlier writes to it that never finished are removed first.
std::optional<Value> read(const std::filesystem::path& path);
// What `decode` (giving a std::optional) makes of the file's JSON; nothing when read() gives
// nothing. Nothing is moved: for readers that never write the file.
template <class Decode>
auto read(const std::filesystem::path& path, Decode decode) -> decltype(decode(std::declval<const Value&>())) {
  const std::optional<Value> json = read(path);
  if (!json) return std::nullopt;
  return decode(*json);
}

// A store's own file, read by the store that writes it: what `decode` makes of its JSON (a
// std::optional); nothing when the file is missing. A file that is there but can't be read,
// isn't JSON or that decode makes nothing of reads as nothing, and is set aside so that the
// store's next save doesn't replace it, and told (UnreadableFile::keep, `what` naming what it
// keeps). Leftovers of earlier writes to it that never finished are removed first.
std::optional<Value> readOwn(const std::filesystem::path& path, std::string_view what,
                             const UnreadableFile::Tell& tell);
template <class Decode>
auto loadOwn(const std::filesystem::path& path, std::string_view what, const UnreadableFile::Tell& tell,
             Decode decode) -> decltype(decode(std::declval<const Value&>())) {
  const std::optional<Value> json = readOwn(path, what, tell);
  if (!json) return std::nullopt;
  auto decoded = decode(*json);
  if (!decoded) UnreadableFile::keep(path, what, tell);
  return decoded;
}
// The same for a store's file and its saver, told to the file's `unreadable`; a file without a
// saver is never written, so it is only read (as read() does) and never set aside.
template <class Decode>
auto load(const SavedFile& file, std::string_view what, Decode decode) -> decltype(decode(std::declval<const Value&>())) {
  if (file.saver) return loadOwn(file.path, what, file.unreadable, decode);
  return read(file.path, decode);
}

// Throws BrindletError::message when the text is larger than a store's file may be (what
// AtomicFile::read takes): no store writes a file it couldn't read back.
void refuseUnreadable(std::string_view text);
// The same for a text of that many bytes.
void refuseUnreadable(std::size_t bytes);

// Creates the folders above the file when missing, then replaces the file with the text; a
// text refuseUnreadable refuses is not written.
// Throws BrindletError with the system's sentence; the old file then stays. `beforeReplacing`
// runs once the new text is safely in its temporary file (tests fail the write there).
void replace(const std::filesystem::path& path, std::string_view text,
             const AtomicFile::BeforeReplacing& beforeReplacing = {});

// The same with the value's JSON, for the stores that report no failure of their files: false
// when the value cannot be written or the file not replaced.
bool write(const std::filesystem::path& path, const Value& value, const json::WriteOptions& options);
// The same through the file's saver, which writes it later on its own thread: false when the
// value cannot be written as JSON; a failure of the write itself is not seen here.
bool write(const SavedFile& file, const Value& value, const json::WriteOptions& options);

}  // namespace brindlet::JsonFile
