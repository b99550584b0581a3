/*
 * Replaces files through a hidden temporary file beside the target, and reads regular files under
 * a size bound. A write creates the missing folders, fills, flushes and closes the temporary file,
 * then renames it over the target and flushes the folder. The whole-file reads go through
 * readRegular, which opens, checks and measures the file on one descriptor; the functions around
 * it differ only in how they report a refusal. The leftover removers recognise abandoned temporary
 * files by the name pattern that write gives them, so the pattern has to change in both places
 * together.
 */
#include "base/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <variant>

#include "base/unique_fd.h"
#include "base/brindlet_error.h"

namespace brindlet::AtomicFile {
namespace fs = std::filesystem;
namespace {

[[noreturn]] void fail(int error) { throw BrindletError::message(std::strerror(error)); }

void writeAll(int fd, std::string_view bytes) {
  // One write may take fewer bytes than offered: if 60 of 100 are accepted, the next round offers
  // the remaining 40. An interrupted call is repeated with the same bytes.
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Flushes a folder's entries, so that a rename inside it survives a crash. File systems that
// cannot flush a folder are left as they are: the file itself is already on disk.
void syncFolder(const fs::path& folder) {
  const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.isOpen()) ::fsync(fd.get());
}

// Removes the stale leftovers in folder whose target name isTarget accepts.
void removeLeftovers(const fs::path& folder,
                     const std::function<bool(std::string_view targetName)>& isTarget) {
  constexpr std::size_t suffixLength = 7;  // "." and the six characters mkostemp chose
  const auto stale = fs::file_time_type::clock::now() - std::chrono::minutes(10);
  std::error_code error;
  // A folder that is missing or can't be listed sets the error, which ends the loop without
  // throwing.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // At least one character of target name must stand between the leading point and the suffix;
    // this also keeps both substr calls within the name.
    if (name.size() <= 1 + suffixLength || name[0] != '.') continue;
    const std::string_view suffix = std::string_view(name).substr(name.size() - suffixLength);
    const bool temporarySuffix =
        suffix[0] == '.' && std::all_of(suffix.begin() + 1, suffix.end(), [](char c) {
          return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        });
    if (!temporarySuffix) continue;
    // For ".a.json.Ab12Cd", 14 characters long, the suffix is ".Ab12Cd" and the target name is the
    // 6 characters from position 1: "a.json".
    if (!isTarget(std::string_view(name).substr(1, name.size() - 1 - suffixLength))) continue;
    std::error_code ignored;
    // is_regular_file follows links, so a link to a regular file has to be excluded separately.
    if (!it->is_regular_file(ignored) || it->is_symlink(ignored)) continue;
    // On failure the time comes back as the earliest possible value, which would pass for stale;
    // testing the error as well keeps such a file.
    if (it->last_write_time(ignored) >= stale || ignored) continue;
    fs::remove(it->path(), ignored);
  }
}

}  // namespace

void createPrivateDirectory(const fs::path& folder) {
  fs::path normal = folder.lexically_normal();
  // "a/b/" ends in an empty part; its parent path is "a/b", which names the same folder without
  // it.
  if (!normal.has_filename()) normal = normal.parent_path();
  fs::path current;
  for (const fs::path& part : normal) {
    current /= part;
    // Creating first and looking afterwards means that a folder another process makes in the
    // meantime is accepted like one that was already there.
    if (::mkdir(current.c_str(), 0700) == 0) continue;
    // Saved before stat, which may overwrite errno.
    int error = errno;
    struct stat info;
    if (::stat(current.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
    // "File exists" would mislead here, since the trouble is that the existing entry isn't a
    // folder.
    fail(error == EEXIST ? ENOTDIR : error);
  }
}

void write(const fs::path& path, std::string_view bytes, mode_t mode,
           const BeforeReplacing& beforeReplacing) {
  fs::path folder = path.parent_path();
  if (!folder.empty()) createPrivateDirectory(folder);

  // The temporary file shares the target's folder because rename can't replace a file across file
  // systems.
  std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  // mkostemp creates the file with O_CREAT | O_EXCL and mode 0600.
  UniqueFd file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (file.get() < 0) fail(errno);
  try {
    writeAll(file.get(), bytes);
    // The content must reach the disk before the rename; otherwise a crash could leave the
    // target's name on an incomplete file.
    if (::fsync(file.get()) != 0) fail(errno);
    // Set while the file still has its temporary name, so the target never appears with mkostemp's
    // 0600 in place of the wanted mode.
    if (::fchmod(file.get(), mode) != 0) fail(errno);
    // Closing can report a late write error, which must stop the replacement while the old file is
    // still in place.
    if (int error = file.close(); error != 0) fail(error);
    if (beforeReplacing) beforeReplacing(temporary);
    if (::rename(temporary.c_str(), path.c_str()) != 0) fail(errno);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  // Reached only after the rename. A path without a folder part lies in the current folder, hence
  // ".".
  syncFolder(folder.empty() ? fs::path(".") : folder);
}

namespace {

// The file opened without waiting (a pipe would otherwise wait here for a writer), never as the
// process's terminal (a link to a terminal's device), and checked to be a regular file: its
// descriptor and size, or why it is refused.
struct Opened {
  UniqueFd file;
  std::size_t size = 0;
};
Reading refusal(Reading::Outcome outcome, int error = 0) {
  return Reading{.outcome = outcome, .content = {}, .error = error};
}

std::variant<Opened, Reading> openRegular(const fs::path& path) {
  UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat info {};
  if (!file.isOpen() || ::fstat(file.get(), &info) != 0) return refusal(Reading::Outcome::failed, errno);
  // A folder can be opened for reading, so it is turned away here, with the errno that gives
  // callers the system's own sentence.
  if (S_ISDIR(info.st_mode)) return refusal(Reading::Outcome::failed, EISDIR);
  if (!S_ISREG(info.st_mode)) return refusal(Reading::Outcome::notRegular);
  // The size comes from the descriptor, so it belongs to the file that will be read even if the
  // path is replaced meanwhile.
  return Opened{std::move(file), static_cast<std::size_t>(info.st_size)};
}

// Reads from the descriptor until its end or until `most` bytes came: 0, or the errno of the
// failure.
int readAtMost(int fd, std::size_t most, std::string& content) {
  char buffer[65536];
  while (content.size() < most) {
    // Never asks for more than is still wanted: with `most` at 100000, a full first read of 65536
    // leaves at most 34464 for the next.
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, most - content.size()));
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
  return 0;
}

// Words a refusal without its errno; readIfPresent reports failed readings itself, through fail,
// to keep the system's sentence.
std::string reason(const Reading& reading, std::size_t limit) {
  switch (reading.outcome) {
    case Reading::Outcome::notRegular: return "The file couldn't be read because it isn't a regular file.";
    case Reading::Outcome::tooLarge:
      return "The file couldn't be read because it is larger than " + sizeText(limit) + ".";
    case Reading::Outcome::read:
    case Reading::Outcome::failed: break;
  }
  return "The file couldn't be read.";
}

}  // namespace

Reading readRegular(const fs::path& path, std::size_t limit) {
  std::variant<Opened, Reading> opened = openRegular(path);
  if (Reading* refused = std::get_if<Reading>(&opened)) return std::move(*refused);
  const Opened& file = std::get<Opened>(opened);
  // Checked before the reserve below, so a huge file can't cause a huge allocation.
  if (file.size > limit) return refusal(Reading::Outcome::tooLarge);
  Reading reading{.outcome = Reading::Outcome::read, .content = {}, .error = 0};
  reading.content.reserve(file.size);
  // One byte past the limit tells a file that grew since it was measured.
  if (const int error = readAtMost(file.file.get(), limit + 1, reading.content); error != 0) {
    return refusal(Reading::Outcome::failed, error);
  }
  if (reading.content.size() > limit) return refusal(Reading::Outcome::tooLarge);
  return reading;
}

std::string readWhole(const fs::path& path, std::size_t limit) {
  Reading reading = readRegular(path, limit);
  if (reading.outcome != Reading::Outcome::read) throw BrindletError::message(reason(reading, limit));
  return std::move(reading.content);
}

std::optional<std::string> read(const fs::path& path, std::size_t limit) {
  Reading reading = readRegular(path, limit);
  if (reading.outcome != Reading::Outcome::read) return std::nullopt;
  return std::move(reading.content);
}

std::optional<std::string> readIfPresent(const fs::path& path, std::size_t limit) {
  Reading reading = readRegular(path, limit);
  switch (reading.outcome) {
    case Reading::Outcome::read: return std::move(reading.content);
    case Reading::Outcome::failed:
      // ENOENT also covers a missing folder above the file and a link whose target is gone.
      if (reading.error == ENOENT) return std::nullopt;
      fail(reading.error);
    case Reading::Outcome::notRegular:
    case Reading::Outcome::tooLarge: break;
  }
  throw BrindletError::message(reason(reading, limit));
}

std::optional<std::string> readStart(const fs::path& path, std::size_t count) {
  std::variant<Opened, Reading> opened = openRegular(path);
  const Opened* file = std::get_if<Opened>(&opened);
  // The file's size is not compared with anything: `count` alone bounds what is read, so a large
  // file is accepted.
  if (file == nullptr) return std::nullopt;
  std::string start;
  if (readAtMost(file->file.get(), count, start) != 0) return std::nullopt;
  return start;
}

std::string sizeText(std::size_t bytes) {
  // A larger unit is used only when it divides the size exactly: 1048576 gives "1 MB", 1024 gives
  // "1 KB", but 1536 stays "1536 bytes".
  constexpr std::size_t kilo = 1024;
  if (bytes >= kilo * kilo && bytes % (kilo * kilo) == 0) return std::to_string(bytes / (kilo * kilo)) + " MB";
  if (bytes >= kilo && bytes % kilo == 0) return std::to_string(bytes / kilo) + " KB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

void removeLeftoversIn(const fs::path& folder, std::string_view extension) {
  removeLeftovers(folder, [extension](std::string_view name) { return name.ends_with(extension); });
}

void removeLeftoversOf(const fs::path& file) {
  const std::string name = file.filename().string();
  // Split the same way as in write, so the search covers the folder where the temporary file was
  // made.
  const fs::path folder = file.parent_path();
  removeLeftovers(folder.empty() ? fs::path(".") : folder,
                  [&name](std::string_view target) { return target == name; });
}

}  // namespace brindlet::AtomicFile
