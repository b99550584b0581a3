#include "images/trash.h"

#include <fcntl.h>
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

}  // namespace

fs::path folder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  const fs::path base = data != nullptr && data[0] == '/' ? fs::path(data) : AppInfo::homeDirectory() / ".local/share";
  return base / "Trash";
}

fs::path move(const fs::path& item) {
  std::error_code error;
  const fs::path absolute = fs::absolute(item, error);
  if (error) fail(error.value());
  const fs::path trash = folder();
  for (const char* part : {"files", "info"}) {
    fs::create_directories(trash / part, error);
    if (error) fail(error.value());
  }
  for (int n = 1;; ++n) {
    const std::string name = nameFor(absolute, n);
    const fs::path info = trash / "info" / (name + ".trashinfo");
    // The info file claims the name: whoever makes it first has it.
    UniqueFd claim(::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!claim.isOpen()) {
      if (errno == EEXIST) continue;
      fail(errno);
    }
    const std::string text = infoText(absolute);
    const bool written = ::write(claim.get(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const int writeError = errno;
    claim.reset();
    if (!written) {
      ::unlink(info.c_str());
      fail(writeError);
    }
    const fs::path target = trash / "files" / name;
    if (::renameat2(AT_FDCWD, absolute.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return target;
    const int moveError = errno;
    ::unlink(info.c_str());
    if (moveError != EEXIST) fail(moveError);
  }
}

}  // namespace brindlet::Trash
