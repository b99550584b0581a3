/*
 * Works on paths mostly as text; only createParentFolders touches the disk. The functions that
 * return views point into their argument, which must outlive the result.
 */
#include "builtins/file_paths.h"

#include <filesystem>
#include <system_error>

#include "builtins/file_system_error.h"
#include "logic/quoted.h"
#include "process/child_process.h"
#include "text/text.h"

namespace brindlet::Builtins {

std::string normalizePath(std::string_view path) {
  const std::string_view trimmed = text::trimmedWhitespaceAndNewlines(path);
  if (trimmed.empty()) return {};
  // Turns "/a/./b/../c/" into "/a/c/"; the loop below then drops the last slash but leaves "/"
  // itself whole.
  std::string normal = std::filesystem::path(expandingTilde(std::string(trimmed))).lexically_normal().string();
  while (normal.size() > 1 && normal.ends_with('/')) normal.pop_back();
  return normal;
}

std::string joinedPath(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  return std::string(folder) + (folder.ends_with('/') ? "" : "/") + std::string(name);
}

void createParentFolders(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  std::error_code error;
  // A bare name has no parent, so nothing is made and error stays clear. Folders that already
  // exist are no error.
  if (!parent.empty()) std::filesystem::create_directories(parent, error);
  if (error) throwFileSystemError("Couldn't make the folder " + brindlet::quoted(parent.string()), error.value());
}

std::string_view lastPathComponent(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view pathExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  // A point at position 0 marks a hidden name, not an extension.
  if (dot == std::string_view::npos || dot == 0) return {};
  return name.substr(dot + 1);
}

}  // namespace brindlet::Builtins
