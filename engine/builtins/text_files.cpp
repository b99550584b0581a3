#include "builtins/text_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>

#include "base/atomic_file.h"
#include "base/unique_fd.h"
#include "builtins/file_paths.h"
#include "builtins/file_system_error.h"
#include "logic/quoted.h"
#include "base/brindlet_error.h"
#include "text/text.h"

namespace brindlet::TextFiles {

namespace {

[[noreturn]] void failWrite(const std::string& path, int error) {
  throwFileSystemError("Couldn't write " + brindlet::quoted(path), error);
}

void appendTo(int fd, std::string_view bytes, const std::string& path) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) failWrite(path, errno);
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

// What a new file may allow: reading and writing for everyone, less what the person's file
// mode mask takes away, as with any program that makes a file.
mode_t newFileMode() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (!line.starts_with("Umask:")) continue;
    const std::string_view digits = text::trimmedSpacesAndTabs(std::string_view(line).substr(6));
    unsigned mask = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), mask, 8);
    if (error == std::errc() && end == digits.data() + digits.size()) return 0666 & ~mask;
  }
  return 0644;
}

}  // namespace

std::string read(const std::string& path) {
  AtomicFile::Reading reading = AtomicFile::readRegular(path, maxReadBytes);
  if (reading.outcome == AtomicFile::Reading::Outcome::tooLarge) {
    throw BrindletError::message("Couldn't read " + path + ": it is larger than " +
                                 AtomicFile::sizeText(maxReadBytes) + ", the most Read File takes");
  }
  if (reading.outcome != AtomicFile::Reading::Outcome::read) throw BrindletError::message("Couldn't read " + path);
  return text::sanitizedUtf8(reading.content);
}

void write(const std::string& path, std::string_view bytes, bool append) {
  struct stat status {};
  const bool exists = ::stat(path.c_str(), &status) == 0;
  if (append && exists) {
    // Opening without waiting, so that a pipe nobody reads fails instead of holding the step;
    // the writes themselves wait as usual.
    UniqueFd file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK));
    if (!file.isOpen()) failWrite(path, errno);
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) failWrite(path, errno);
    appendTo(file.get(), bytes, path);
    return;
  }
  Builtins::createParentFolders(path);
  // A link to an existing file is written through: the file gets the text and the link stays.
  std::filesystem::path replaced = path;
  std::error_code error;
  if (exists && std::filesystem::is_symlink(path, error)) replaced = std::filesystem::canonical(path, error);
  if (error) failWrite(path, error.value());
  try {
    AtomicFile::write(replaced, bytes, exists && S_ISREG(status.st_mode) ? status.st_mode & 07777 : newFileMode());
  } catch (const BrindletError& error) {
    throw BrindletError::message("Couldn't write " + brindlet::quoted(path) + ": " + error.description());
  }
}

}  // namespace brindlet::TextFiles
