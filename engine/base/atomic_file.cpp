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

#include "base/unique_fd.h"
#include "base/brindlet_error.h"

namespace brindlet::AtomicFile {
namespace fs = std::filesystem;
namespace {

[[noreturn]] void fail(int error) { throw BrindletError::message(std::strerror(error)); }

void writeAll(int fd, std::string_view bytes) {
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
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= 1 + suffixLength || name[0] != '.') continue;
    const std::string_view suffix = std::string_view(name).substr(name.size() - suffixLength);
    const bool temporarySuffix =
        suffix[0] == '.' && std::all_of(suffix.begin() + 1, suffix.end(), [](char c) {
          return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        });
    if (!temporarySuffix) continue;
    if (!isTarget(std::string_view(name).substr(1, name.size() - 1 - suffixLength))) continue;
    std::error_code ignored;
    if (!it->is_regular_file(ignored) || it->is_symlink(ignored)) continue;
    if (it->last_write_time(ignored) >= stale || ignored) continue;
    fs::remove(it->path(), ignored);
  }
}

}  // namespace

void createPrivateDirectory(const fs::path& folder) {
  fs::path normal = folder.lexically_normal();
  if (!normal.has_filename()) normal = normal.parent_path();
  fs::path current;
  for (const fs::path& part : normal) {
    current /= part;
    if (::mkdir(current.c_str(), 0700) == 0) continue;
    int error = errno;
    struct stat info;
    if (::stat(current.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
    fail(error == EEXIST ? ENOTDIR : error);
  }
}

void write(const fs::path& path, std::string_view bytes, mode_t mode,
           const BeforeReplacing& beforeReplacing) {
  fs::path folder = path.parent_path();
  if (!folder.empty()) createPrivateDirectory(folder);

  std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  // mkostemp creates the file with O_CREAT | O_EXCL and mode 0600.
  UniqueFd file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (file.get() < 0) fail(errno);
  try {
    writeAll(file.get(), bytes);
    if (::fsync(file.get()) != 0) fail(errno);
    if (::fchmod(file.get(), mode) != 0) fail(errno);
    if (int error = file.close(); error != 0) fail(error);
    if (beforeReplacing) beforeReplacing(temporary);
    if (::rename(temporary.c_str(), path.c_str()) != 0) fail(errno);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  syncFolder(folder.empty() ? fs::path(".") : folder);
}

namespace {

// A failure of the system while reading, with its errno.
struct ReadFailure {
  int error;
};

// The file's content; throws ReadFailure when the system fails, and BrindletError::message for a
// file that isn't regular or is too large.
std::string readRegularFile(const fs::path& path) {
  const auto tooLarge = [] {
    return BrindletError::message("The file couldn't be read because it is larger than " +
                                  std::to_string(maxReadBytes >> 20) + " MB.");
  };
  // Opening without waiting: a pipe would otherwise wait here for a writer.
  const UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (!file.isOpen() || ::fstat(file.get(), &info) != 0) throw ReadFailure{errno};
  if (S_ISDIR(info.st_mode)) throw ReadFailure{EISDIR};
  if (!S_ISREG(info.st_mode)) {
    throw BrindletError::message("The file couldn't be read because it isn't a regular file.");
  }
  if (static_cast<std::uintmax_t>(info.st_size) > maxReadBytes) throw tooLarge();
  std::string content;
  content.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n == 0) return content;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw ReadFailure{errno};
    }
    // The file may have grown since it was measured.
    if (content.size() + static_cast<std::size_t>(n) > maxReadBytes) throw tooLarge();
    content.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

std::string readWhole(const fs::path& path) {
  try {
    return readRegularFile(path);
  } catch (const ReadFailure&) {
    throw BrindletError::message("The file couldn't be read.");
  }
}

std::optional<std::string> read(const fs::path& path) {
  try {
    return readRegularFile(path);
  } catch (const ReadFailure&) {
  } catch (const BrindletError&) {
  }
  return std::nullopt;
}

std::optional<std::string> readIfPresent(const fs::path& path) {
  try {
    return readRegularFile(path);
  } catch (const ReadFailure& failure) {
    if (failure.error == ENOENT) return std::nullopt;
    fail(failure.error);
  }
}

void removeLeftoversIn(const fs::path& folder, std::string_view extension) {
  removeLeftovers(folder, [extension](std::string_view name) { return name.ends_with(extension); });
}

void removeLeftoversOf(const fs::path& file) {
  const std::string name = file.filename().string();
  const fs::path folder = file.parent_path();
  removeLeftovers(folder.empty() ? fs::path(".") : folder,
                  [&name](std::string_view target) { return target == name; });
}

}  // namespace brindlet::AtomicFile
