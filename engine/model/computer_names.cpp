/*
 * Asks the system what the computer and its user are called, going from the friendliest name to
 * the plainest. Names found are passed through sanitizedUtf8 before they are returned, and a
 * failed lookup gives empty text instead of an error.
 */
#include "model/computer_names.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <vector>

#include "base/atomic_file.h"
#include "text/text.h"

namespace brindlet {

namespace {

// A value as the shell reads it: double quotes keep backslash escapes of " \ $ ` and newline,
// single quotes keep everything, and outside quotes a backslash escapes the next character.
std::string unquoted(std::string_view raw) {
  std::string out;
  char quote = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    // Tested first, because a backslash means nothing special between single quotes.
    if (quote == '\'') {
      if (c == '\'')
        quote = 0;
      else
        out += c;
    } else if (c == '\\' && i + 1 < raw.size() &&
               (quote == 0 || std::string_view("\"\\$`\n").find(raw[i + 1]) != std::string_view::npos)) {
      // An escaped newline vanishes, as in the shell. Between double quotes, a\$b\c becomes a$b\c:
      // only the first backslash escapes something.
      if (raw[++i] != '\n') out += raw[i];
    } else if (quote == '"') {
      if (c == '"')
        quote = 0;
      else
        out += c;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> prettyHostname(std::string_view machineInfo) {
  std::optional<std::string> found;
  for (std::string_view line : text::splitLines(machineInfo)) {
    line = text::trimmedWhitespaceAndNewlines(line);
    constexpr std::string_view key = "PRETTY_HOSTNAME=";
    // A later assignment replaces an earlier one, so an empty last one gives no name at all.
    if (line.starts_with(key)) found = text::sanitizedUtf8(unquoted(line.substr(key.size())));
  }
  if (found && found->empty()) return std::nullopt;
  return found;
}

std::string computerName() {
  if (auto content = AtomicFile::read("/etc/machine-info")) {
    if (auto pretty = prettyHostname(*content)) return *pretty;
  }
  char host[HOST_NAME_MAX + 1] = {};
  // One byte less than the zeroed buffer holds, so the name ends in a zero even when cut short.
  if (gethostname(host, sizeof host - 1) != 0) return "";
  return text::sanitizedUtf8(host);
}

std::string userFullName() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system names no size.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* result = nullptr;
  // An unknown account is not an error to getpwuid_r: it returns 0 and leaves result null.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || result == nullptr)
    return "";
  std::string_view gecos = entry.pw_gecos ? entry.pw_gecos : "";
  // Without a comma, find gives npos and the whole field is taken. The view points into buffer,
  // which must live until the return has copied it.
  std::string_view fullName = gecos.substr(0, gecos.find(','));
  return text::sanitizedUtf8(fullName.empty() ? entry.pw_name : fullName);
}

}  // namespace brindlet
