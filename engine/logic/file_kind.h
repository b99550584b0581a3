#pragma once
// Six broad kinds of file, each judged by the ending of the file's name.
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "logic/regex.h"

namespace brindlet {

enum class FileKind { picture, document, installer, archive, video, audio };

inline constexpr std::array<FileKind, 6> allFileKinds = {
    FileKind::picture, FileKind::document, FileKind::installer,
    FileKind::archive, FileKind::video,    FileKind::audio};

std::string_view rawValue(FileKind kind);
// The kind whose raw value is exactly text (lower case), or nothing.
std::optional<FileKind> fileKindFromRaw(std::string_view text);
std::string_view label(FileKind kind);
// Lower-case endings without the point, in their fixed order.
std::span<const std::string_view> endings(FileKind kind);
// "\.(png|jpg|…)$", compiled case-insensitively; nothing when it does not compile.
std::optional<Regex> regex(FileKind kind);

}  // namespace brindlet
