#include "builtins/file_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "text/text.h"

namespace brindlet::Builtins {

namespace {

std::optional<std::string> homeFolder(const std::string& user) {
  if (user.empty()) {
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home);
  }
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  const int status = user.empty() ? getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)
                                  : getpwnam_r(user.c_str(), &entry, buffer.data(), buffer.size(), &found);
  if (status != 0 || !found || !found->pw_dir) return std::nullopt;
  return std::string(found->pw_dir);
}

}  // namespace

std::string expandingTilde(std::string_view path) {
  if (!path.starts_with('~')) return std::string(path);
  const std::size_t slash = path.find('/');
  const std::string_view user = path.substr(1, slash == std::string_view::npos ? std::string_view::npos : slash - 1);
  const std::optional<std::string> home = homeFolder(std::string(user));
  if (!home) return std::string(path);
  return *home + std::string(slash == std::string_view::npos ? std::string_view() : path.substr(slash));
}

std::string normalizePath(std::string_view path) {
  const std::string_view trimmed = text::trimmedWhitespaceAndNewlines(path);
  if (trimmed.empty()) return {};
  std::string normal = std::filesystem::path(expandingTilde(trimmed)).lexically_normal().string();
  while (normal.size() > 1 && normal.ends_with('/')) normal.pop_back();
  return normal;
}

}  // namespace brindlet::Builtins
