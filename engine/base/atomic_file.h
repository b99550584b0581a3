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

// What read() takes at most: more than any file written here holds.
inline constexpr std::size_t maxReadBytes = std::size_t{64} << 20;

// The whole content of the file at path (links followed) when it is a regular file of at most
// maxReadBytes. Anything else (a pipe, a device, a folder, a larger file) is refused without
// waiting on it. Throws BrindletError::message: "The file couldn't be read", with the reason
// when it is one of these.
std::string readWhole(const std::filesystem::path& path);
// The same, nothing when the file cannot be read.
std::optional<std::string> read(const std::filesystem::path& path);
// The same, nothing when the file does not exist. Any other failure throws
// BrindletError::message: the system's sentence (no permission), or one of the reasons above.
std::optional<std::string> readIfPresent(const std::filesystem::path& path);

// A process that ends between creating write()'s temporary file and renaming it leaves the
// file behind: "." + the target's name + "." + six letters or digits. These remove such files
// when they were last changed more than ten minutes ago (a younger one may be another
// process's write in progress); nothing else is touched, and failures are ignored.
// Those of writes to any file of the folder whose name ends with the extension (".json"):
void removeLeftoversIn(const std::filesystem::path& folder, std::string_view extension);
// Those of writes to one file:
void removeLeftoversOf(const std::filesystem::path& file);

}  // namespace brindlet::AtomicFile
