/*
 * Moves and copies files, folders and links without replacing anything. perform normalises the
 * source, asks destination for a free name, rules out a folder going inside itself, makes the
 * parent folders and then copies or moves. The name is only looked up as free, so each later step
 * creates its target with a call that fails if something has appeared there meanwhile. A move
 * tries a rename first and falls back to copy and remove between file systems, or to link and
 * unlink where the rename flag isn't supported.
 */
#include "builtins/file_ops.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/unique_fd.h"
#include "builtins/file_paths.h"
#include "builtins/file_system_error.h"
#include "logic/quoted.h"
#include "base/brindlet_error.h"
#include "text/text.h"

namespace brindlet::Builtins::FileOps {

namespace {

// Something is there, also a link that leads nowhere.
bool isTaken(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

// Follows links, unlike isTaken, so a link to a folder counts as a folder to put things in.
bool isFolder(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

[[noreturn]] void failCopy(const std::string& source, int error) {
  throwFileSystemError("Couldn't copy " + brindlet::quoted(source), error);
}

// Copies until read reports the end with 0. A call interrupted by a signal is simply repeated.
void copyBytes(int from, int to, const std::string& source) {
  std::array<char, 1 << 16> buffer;
  for (;;) {
    const ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failCopy(source, errno);
    if (got == 0) return;
    // write may take less than it was given: if 4096 of 65536 bytes go out, the next round offers
    // the remaining 61440.
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(to, buffer.data() + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) failCopy(source, errno);
      done += put;
    }
  }
}

// Copies one item to a name that must still be free; `created` is set once the item exists at
// the target, so that the caller can take a partial copy away again.
void copyItem(const std::string& source, const std::string& target, bool* created) {
  struct stat status {};
  if (::lstat(source.c_str(), &status) != 0) failCopy(source, errno);
  // Taken before anything is read, as reading the source can change its access time.
  const timespec times[2] = {status.st_atim, status.st_mtim};

  // The names are gathered and the folder closed before going deeper, so nested folders don't each
  // hold a directory stream open.
  if (S_ISDIR(status.st_mode)) {
    std::vector<std::string> names;
    {
      DIR* folder = ::opendir(source.c_str());
      if (!folder) failCopy(source, errno);
      while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
      }
      ::closedir(folder);
    }
    // Owner-only access at first lets the contents be created even when the source folder is
    // read-only. The real mode and times come after the contents, since adding entries changes a
    // folder's modification time.
    if (::mkdir(target.c_str(), 0700) != 0) failCopy(source, errno);
    if (created) *created = true;
    // Nested items pass no flag: the top folder's own flag already covers the whole tree.
    for (const std::string& name : names) copyItem(joinedPath(source, name), joinedPath(target, name), nullptr);
    ::chmod(target.c_str(), status.st_mode & 07777);
    ::utimensat(AT_FDCWD, target.c_str(), times, 0);
    return;
  }
  if (S_ISLNK(status.st_mode)) {
    // Some links report a size of 0, so 4096 stands in. readlink adds no terminating zero, which
    // is why its length builds the string below.
    std::vector<char> link(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 4096) + 1);
    const ssize_t length = ::readlink(source.c_str(), link.data(), link.size());
    if (length < 0) failCopy(source, errno);
    if (::symlink(std::string(link.data(), static_cast<std::size_t>(length)).c_str(), target.c_str()) != 0) {
      failCopy(source, errno);
    }
    if (created) *created = true;
    return;
  }
  // Pipes, sockets and devices are refused; opening a pipe to read could wait forever for a
  // writer.
  if (!S_ISREG(status.st_mode)) failCopy(source, ENOTSUP);

  // O_NOFOLLOW refuses a link that has replaced the file since the lstat above.
  UniqueFd from(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!from.isOpen()) failCopy(source, errno);
  // O_EXCL makes this fail if the name is taken by now, and 0600 keeps the contents private until
  // the source's mode is set.
  UniqueFd to(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!to.isOpen()) failCopy(source, errno);
  if (created) *created = true;
  copyBytes(from.get(), to.get(), source);
  ::fchmod(to.get(), status.st_mode & 07777);
  ::futimens(to.get(), times);
  // Some file systems report a failed write only on close, so its result counts. release keeps the
  // UniqueFd from closing the descriptor a second time.
  if (::close(to.release()) != 0) failCopy(source, errno);
}

// created turns true only once copyItem has made the target itself, so an item someone else put at
// that name is not removed. The error_code form of remove_all keeps the copy's own failure as the
// one thrown.
void copyWithoutLeftovers(const std::string& source, const std::string& target) {
  bool created = false;
  try {
    copyItem(source, target, &created);
  } catch (...) {
    std::error_code ignored;
    if (created) std::filesystem::remove_all(target, ignored);
    throw;
  }
}

[[noreturn]] void failMove(const std::string& source, const std::string& target, int error) {
  throwFileSystemError("Couldn't move " + brindlet::quoted(source) + " to " + brindlet::quoted(target), error);
}

// For file systems that cannot rename without replacing: a file gets a second name that must
// be free, then loses its first; a folder takes the place of a fresh empty folder of its own.
void moveWithoutRenameFlags(const std::string& source, const std::string& target) {
  struct stat status {};
  if (::lstat(source.c_str(), &status) != 0) failMove(source, target, errno);
  // Folders can't be given a second hard link, hence the separate way for them below.
  if (!S_ISDIR(status.st_mode)) {
    if (::link(source.c_str(), target.c_str()) != 0) failMove(source, target, errno);
    if (::unlink(source.c_str()) != 0) failMove(source, target, errno);
    return;
  }
  if (::mkdir(target.c_str(), 0700) != 0) failMove(source, target, errno);
  if (::rename(source.c_str(), target.c_str()) != 0) {
    // Kept because rmdir may overwrite errno.
    const int error = errno;
    ::rmdir(target.c_str());
    failMove(source, target, error);
  }
}

void move(const std::string& source, const std::string& target) {
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return;
  const int error = errno;
  // The two places are on different file systems. The original goes only after a complete copy, as
  // a failed one throws first.
  if (error == EXDEV) {
    copyWithoutLeftovers(source, target);
    std::error_code removal;
    std::filesystem::remove_all(source, removal);
    if (removal) throwFileSystemError("Copied " + brindlet::quoted(source) + " to " + brindlet::quoted(target) +
                                          " but couldn't remove the original", removal.value());
    return;
  }
  if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP) {
    moveWithoutRenameFlags(source, target);
    return;
  }
  failMove(source, target, error);
}

// Whether the target lies inside the folder at `source`, also when one of them is reached
// through a link: a copy would then copy itself over and over.
bool liesInside(const std::string& source, const std::string& target) {
  // The added slash keeps /a from matching /ab.
  if (target.starts_with(source + "/")) return true;
  struct stat status {};
  if (::lstat(source.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
  std::error_code error;
  const std::string folder = std::filesystem::canonical(source, error).string();
  if (error) return false;
  // The target need not exist yet, so only its existing part can have links resolved.
  const std::string place = std::filesystem::weakly_canonical(target, error).string();
  return !error && place.starts_with(folder.ends_with('/') ? folder : folder + "/");
}

}  // namespace

std::string destination(std::string_view source, std::string_view to) {
  const std::string target = normalizePath(to);
  // The slash is looked for in the raw setting because normalizePath has removed it from target.
  // With nothing at /d/Installers, a.pdf goes to /d/Installers/a.pdf, while a source without an
  // extension becomes /d/Installers.
  const bool intoFolder =
      isFolder(target) || text::trimmedSpacesAndTabs(to).ends_with('/') ||
      (!isTaken(target) && pathExtension(lastPathComponent(target)).empty() &&
       !pathExtension(lastPathComponent(source)).empty());
  const std::string candidate = intoFolder ? joinedPath(target, lastPathComponent(source)) : target;
  if (!isTaken(candidate)) return candidate;

  const std::string_view name = lastPathComponent(candidate);
  const std::string folder = candidate.substr(0, candidate.size() - name.size());
  const std::string_view extension = pathExtension(name);
  // For "report.pdf" this keeps 10 - 3 - 1 = 6 characters, "report"; the 1 is the point.
  const std::string_view stem = name.substr(0, extension.empty() ? name.size() : name.size() - extension.size() - 1);
  const std::string dotted = extension.empty() ? "" : "." + std::string(extension);
  for (double number = 2;; ++number) {
    std::string numbered = folder + std::string(stem) + " " + text::formatNumber(number) + dotted;
    if (!isTaken(numbered)) return numbered;
  }
}

std::string perform(bool copy, std::string_view from, std::string_view to) {
  const std::string source = normalizePath(from);
  if (source.empty() || !isTaken(source)) throw BrindletError::message(source + " doesn't exist");
  const std::string target = destination(source, to);
  // Checked before the parent folders are made, or a refused request could leave new folders
  // inside the source.
  if (liesInside(source, target)) throw BrindletError::message(source + " can't be put inside itself");

  createParentFolders(target);

  if (copy) copyWithoutLeftovers(source, target);
  else move(source, target);
  return target;
}

}  // namespace brindlet::Builtins::FileOps
