#pragma once
// Files that are replaced whole or not at all: a reader sees either the old content or the new,
// never a mixture, and a failed write leaves the old file as it was.
#include <sys/types.h>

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

// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> read(const std::filesystem::path& path);
// The whole content of a file, or nothing when it does not exist. Any other failure (no
// permission, a folder in its place) throws BrindletError::message with the system's sentence.
std::optional<std::string> readIfPresent(const std::filesystem::path& path);

}  // namespace brindlet::AtomicFile
