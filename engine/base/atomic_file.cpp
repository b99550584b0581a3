#include "base/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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

std::optional<std::string> read(const fs::path& path) {
  try {
    return readIfPresent(path);
  } catch (const BrindletError&) {
    return std::nullopt;
  }
}

std::optional<std::string> readIfPresent(const fs::path& path) {
  UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) {
    if (errno == ENOENT) return std::nullopt;
    fail(errno);
  }
  std::string content;
  char buffer[65536];
  while (true) {
    ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n == 0) return content;
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace brindlet::AtomicFile
