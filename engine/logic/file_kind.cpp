/*
 * Keeps one table row per kind and answers the lookups from it: raw value, label and endings come
 * straight off the row, and the name pattern is built from those same endings.
 */
#include "logic/file_kind.h"

#include <string>

#include "base/enum_table.h"

namespace brindlet {

namespace {

struct KindRow {
  FileKind value;
  std::string_view raw;
  std::string_view label;
  std::span<const std::string_view> endings;
};

constexpr std::string_view pictureEndings[] = {"png", "jpg", "jpeg", "heic", "gif", "webp",
                                               "tif", "tiff", "bmp", "svg", "raw", "dng"};
constexpr std::string_view documentEndings[] = {
    "pdf", "doc", "docx", "pages", "rtf", "txt",  "md",  "odt", "xls",
    "xlsx", "numbers", "csv", "ods", "ppt", "pptx", "key", "odp", "epub"};
// Linux's packages first (the help names the first four); the others are still installers when
// downloaded.
constexpr std::string_view installerEndings[] = {"deb", "rpm", "flatpak", "appimage", "snap", "dmg", "pkg", "mpkg"};
constexpr std::string_view archiveEndings[] = {"zip", "tar", "gz", "tgz", "bz2", "xz", "7z", "rar"};
constexpr std::string_view videoEndings[] = {"mp4", "mov", "m4v", "mkv", "avi", "webm"};
constexpr std::string_view audioEndings[] = {"mp3", "m4a", "wav", "aiff", "aif", "flac", "aac", "ogg"};

constexpr EnumTable rows{std::to_array<KindRow>({
    {FileKind::picture, "picture", "Picture", pictureEndings},
    {FileKind::document, "document", "Document", documentEndings},
    {FileKind::installer, "installer", "Installer", installerEndings},
    {FileKind::archive, "archive", "Archive", archiveEndings},
    {FileKind::video, "video", "Video", videoEndings},
    {FileKind::audio, "audio", "Audio", audioEndings},
})};
// Stops the build when a kind joins allFileKinds without a row here, or a row is added without its
// kind.
static_assert(rows.size() == allFileKinds.size());

const KindRow& row(FileKind kind) { return rows[kind]; }

}  // namespace

std::string_view rawValue(FileKind kind) { return row(kind).raw; }

std::optional<FileKind> fileKindFromRaw(std::string_view text) { return rows.fromRaw(text); }

std::string_view label(FileKind kind) { return row(kind).label; }

std::span<const std::string_view> endings(FileKind kind) { return row(kind).endings; }

// For archives this builds "\.(zip|tar|gz|tgz|bz2|xz|7z|rar)$", so "a.tar.gz" matches through gz
// and "a.zip.txt" does not match. Endings go in unescaped, so a new one must hold no character
// special to a regex.
std::optional<Regex> regex(FileKind kind) {
  std::string source = "\\.(";
  for (std::string_view ending : endings(kind)) {
    // Only before the first ending is the last character "(", so no bar, and no empty alternative,
    // gets in at the front.
    if (source.back() != '(') source += '|';
    source += ending;
  }
  source += ")$";
  return Regex::compile(source, {.caseInsensitive = true});
}

}  // namespace brindlet
