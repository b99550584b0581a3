#pragma once
// Icon files that desktop entries name by their path: another program's files, read without
// waiting on a pipe or a device and only up to a size no icon needs.
#include <cstddef>
#include <optional>
#include <string>

namespace brindlet::IconFiles {

// The most an icon file is read up to.
inline constexpr std::size_t largestIcon = std::size_t{8} << 20;

// The file's bytes; nothing when it isn't a regular file of at most largestIcon bytes.
std::optional<std::string> read(const std::string& path);

}  // namespace brindlet::IconFiles
