#pragma once
// Files that are replaced whole or not at all: a reader sees either the old content or the new,
// never a mixture, and a failed write leaves the old file as it was.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace brindlet::AtomicFile {

// Runs after the new content is safely in its temporary file and before it replaces the target;
// an exception thrown from it fails the write like any other failure. Tests use it to fail there.
using BeforeReplacing = std::function<void(const std::filesystem::path& temporaryFile)>;

// Writes bytes to path: creates the missing folders above it (as private folders), writes a
// temporary file beside it, flushes it to disk, gives it the mode and renames it over path.
// Throws BrindletError::message with the system's sentence for the failure; the temporary file
// is then removed and an existing file at path is left untouched.
void write(const std::filesystem::path& path, std::string_view bytes, mode_t mode = 0644,
           const BeforeReplacing& beforeReplacing = {});

// Creates the folder and any missing folders above it, each readable only by its owner (0700).
// Folders that already exist keep their mode. Throws BrindletError::message on failure.
void createPrivateDirectory(const std::filesystem::path& folder);

// What the reads below take at most when not told otherwise: more than any file written here
// holds. Files the program reads but doesn't own (desktop entries, manifests, icons, other
// programs' settings) are read through them too, each with a bound that fits its kind.
inline constexpr std::size_t maxReadBytes = std::size_t{64} << 20;

// How reading a file ended: its content, or why there is none.
struct Reading {
  enum class Outcome { read, failed, notRegular, tooLarge };
  Outcome outcome = Outcome::failed;
  std::string content;  // when read
  int error = 0;        // the system's errno when failed
};
// The whole content of the file at path (links followed) when it is a regular file of at most
// `limit` bytes. Anything else (a pipe, a device, a folder, a larger file) is refused without
// waiting on it: the file is opened without blocking and measured before anything is read.
Reading readRegular(const std::filesystem::path& path, std::size_t limit = maxReadBytes);

// The same as a sentence: throws BrindletError::message: "The file couldn't be read", with
// the reason when it isn't a regular file or is larger than `limit` ("… larger than 64 MB.").
std::string readWhole(const std::filesystem::path& path, std::size_t limit = maxReadBytes);
// The same, nothing when the file cannot be read.
std::optional<std::string> read(const std::filesystem::path& path, std::size_t limit = maxReadBytes);
// The same, nothing when the file does not exist. Any other failure throws
// BrindletError::message: the system's sentence (no permission), or one of the reasons above.
std::optional<std::string> readIfPresent(const std::filesystem::path& path, std::size_t limit = maxReadBytes);
// The first `count` bytes of a regular file (all of a shorter one), opened the same way, for
// telling a file's kind by its first bytes; nothing when it isn't one or can't be read.
std::optional<std::string> readStart(const std::filesystem::path& path, std::size_t count);

// A size as the sentences above say it: "64 MB", "512 KB", "100 bytes".
std::string sizeText(std::size_t bytes);

// A process that ends between creating write()'s temporary file and renaming it leaves the
// file behind: "." + the target's name + "." + six letters or digits. These remove such files
// when they were last changed more than ten minutes ago (a younger one may be another
// process's write in progress); nothing else is touched, and failures are ignored.
// Those of writes to any file of the folder whose name ends with the extension (".json"):
void removeLeftoversIn(const std::filesystem::path& folder, std::string_view extension);
// Those of writes to one file:
void removeLeftoversOf(const std::filesystem::path& file);

}  // namespace brindlet::AtomicFile
