/*
 * Moves a file out of the way under the first free name and puts the outcome into one sentence.
 * Names are tried in order, and a taken name leads to the next one, while other failures end the
 * search with an error. The keep function turns that error into a sentence too, so its caller
 * carries on either way.
 */
#include "stores/unreadable_file.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "base/brindlet_error.h"

namespace brindlet::UnreadableFile {

namespace fs = std::filesystem;

namespace {

fs::path asideName(const fs::path& file, int number) {
  fs::path aside = file;
  // Appending with += extends the file name itself, where /= would name something inside it.
  aside += number == 1 ? std::string(".unreadable") : ".unreadable-" + std::to_string(number);
  return aside;
}

// Renames without replacing: false when a file is already at `to`.
bool renamedTo(const fs::path& from, const fs::path& to) {
  // The kernel checks and renames in one step, so another process can't take the name in between.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS) throw BrindletError::message(std::strerror(errno));
  // A file system that can't refuse to replace: looked at first, then renamed.
  std::error_code error;
  // The link itself is looked at, not its target, so a dangling link also counts as a taken name.
  if (fs::exists(fs::symlink_status(to, error))) return false;
  fs::rename(from, to, error);
  if (error) throw BrindletError::message(error.message());
  return true;
}

}  // namespace

fs::path setAside(const fs::path& file) {
  for (int number = 1;; ++number) {
    const fs::path aside = asideName(file, number);
    if (renamedTo(file, aside)) return aside;
  }
}

void keep(const fs::path& file, std::string_view what, const Tell& tell) {
  std::string sentence;
  try {
    const fs::path aside = setAside(file);
    sentence = "Brindlet couldn't read " + std::string(what) + ", so it set the file aside as \u201C" +
               aside.string() + "\u201D and goes on without it.";
  } catch (const BrindletError& error) {
    sentence = "Brindlet couldn't read " + std::string(what) + ", nor set \u201C" + file.string() +
               "\u201D aside: " + error.description() + ".";
  }
  if (tell) tell(sentence);
}

}  // namespace brindlet::UnreadableFile
