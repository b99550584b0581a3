#include "images/trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <system_error>

#include "base/app_info.h"
#include "base/brindlet_error.h"
#include "base/time.h"
#include "base/unique_fd.h"
#include "builtins/helpers/percent_encoding.h"
#include "text/text.h"

namespace brindlet::Trash {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(int error) { throw BrindletError::message(std::generic_category().message(error)); }

// The n-th name for the item in the Trash: "photo.jpg", "photo 2.jpg", "photo 3.jpg", …
std::string nameFor(const fs::path& item, int n) {
  if (n == 1) return item.filename().string();
  return item.stem().string() + " " + std::to_string(n) + item.extension().string();
}

std::string infoText(const fs::path& item) {
  const Timestamp now = std::chrono::system_clock::now();
  const LocalTime t = TimeZone::current().local(now);
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return "[Trash Info]\nPath=" + percentEncoded(item.string(), "/-_.~") + "\nDeletionDate=" + date + "\n";
}

// The device of the path, or of its nearest folder that exists (the home Trash may not yet).
dev_t deviceOf(fs::path path) {
  struct stat status {};
  while (::stat(path.c_str(), &status) != 0) {
    if (errno != ENOENT || !path.has_relative_path()) fail(errno);
    path = path.parent_path();
  }
  return status.st_dev;
}

// The top folder of the mount that holds the item: the highest folder above it on its device.
fs::path topOfMount(const fs::path& item, dev_t device) {
  fs::path top = item.parent_path();
  while (top.has_relative_path()) {
    const fs::path up = top.parent_path();
    struct stat status {};
    if (::stat(up.c_str(), &status) != 0 || status.st_dev != device) break;
    top = up;
  }
  return top;
}

// The folder, made for this user alone where it is missing; one that exists must be a real
// folder of theirs, not a link someone else put there.
void ensureOwnFolder(const fs::path& folder) {
  if (::mkdir(folder.c_str(), 0700) == 0) return;
  if (errno != EEXIST) fail(errno);
  struct stat status {};
  if (::lstat(folder.c_str(), &status) != 0) fail(errno);
  if (!S_ISDIR(status.st_mode) || status.st_uid != ::getuid()) fail(EPERM);
}

// Where a trashed item goes, and the path its info file records.
struct Place {
  fs::path trash;
  fs::path recorded;
};

// The home Trash for an item on its file system. An item on another mount (a second drive, a USB
// stick) goes to that mount's own Trash, since it can't be moved across: the administrator's
// shared .Trash (a real, sticky folder) with a folder per user, else the user's .Trash-UID; its
// info then records the path from the mount's top, so it is found again wherever the mount goes.
Place placeFor(const fs::path& item) {
  const fs::path home = folder();
  struct stat itself {};
  if (::lstat(item.c_str(), &itself) != 0) fail(errno);
  const dev_t device = itself.st_dev;
  if (device == deviceOf(home)) {
    std::error_code error;
    fs::create_directories(home, error);
    if (error) fail(error.value());
    return {.trash = home, .recorded = item};
  }
  const fs::path top = topOfMount(item, device);
  const std::string uid = std::to_string(::getuid());
  const fs::path relative = item.lexically_relative(top);
  struct stat shared {};
  if (::lstat((top / ".Trash").c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) && (shared.st_mode & S_ISVTX) != 0) {
    const fs::path own = top / ".Trash" / uid;
    ensureOwnFolder(own);
    return {.trash = own, .recorded = relative};
  }
  const fs::path own = top / (".Trash-" + uid);
  ensureOwnFolder(own);
  return {.trash = own, .recorded = relative};
}

}  // namespace

fs::path folder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  const fs::path base = data != nullptr && data[0] == '/' ? fs::path(data) : AppInfo::homeDirectory() / ".local/share";
  return base / "Trash";
}

fs::path move(const fs::path& item) {
  std::error_code error;
  const fs::path given = fs::absolute(item, error).lexically_normal();
  if (error) fail(error.value());
  // Where the item really is: a folder that links to another drive puts it in that drive's
  // Trash, as the file manager would. A link itself is trashed as the link.
  const fs::path absolute = fs::canonical(given.parent_path(), error) / given.filename();
  if (error) fail(error.value());
  const Place place = placeFor(absolute);
  for (const char* part : {"files", "info"}) {
    if (::mkdir((place.trash / part).c_str(), 0700) != 0 && errno != EEXIST) fail(errno);
  }
  for (int n = 1;; ++n) {
    const std::string name = nameFor(absolute, n);
    const fs::path info = place.trash / "info" / (name + ".trashinfo");
    // The info file claims the name: whoever makes it first has it.
    UniqueFd claim(::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!claim.isOpen()) {
      if (errno == EEXIST) continue;
      fail(errno);
    }
    const std::string text = infoText(place.recorded);
    const bool written = ::write(claim.get(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const int writeError = errno;
    claim.reset();
    if (!written) {
      ::unlink(info.c_str());
      fail(writeError);
    }
    const fs::path target = place.trash / "files" / name;
    if (::renameat2(AT_FDCWD, absolute.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return target;
    const int moveError = errno;
    ::unlink(info.c_str());
    if (moveError != EEXIST) fail(moveError);
  }
}

}  // namespace brindlet::Trash
