#include "logic/file_kind.h"

#include <string>

namespace brindlet {

namespace {

struct KindRow {
  std::string_view raw;
  std::string_view label;
  std::span<const std::string_view> endings;
};

constexpr std::string_view pictureEndings[] = {"png", "jpg", "jpeg", "heic", "gif", "webp",
                                               "tif", "tiff", "bmp", "svg", "raw", "dng"};
constexpr std::string_view documentEndings[] = {
    "pdf", "doc", "docx", "pages", "rtf", "txt",  "md",  "odt", "xls",
    "xlsx", "numbers", "csv", "ods", "ppt", "pptx", "key", "odp", "epub"};
constexpr std::string_view installerEndings[] = {"dmg", "pkg", "mpkg"};
constexpr std::string_view archiveEndings[] = {"zip", "tar", "gz", "tgz", "bz2", "xz", "7z", "rar"};
constexpr std::string_view videoEndings[] = {"mp4", "mov", "m4v", "mkv", "avi", "webm"};
constexpr std::string_view audioEndings[] = {"mp3", "m4a", "wav", "aiff", "aif", "flac", "aac", "ogg"};

const KindRow& row(FileKind kind) {
  static const KindRow rows[] = {
      {"picture", "Picture", pictureEndings},       {"document", "Document", documentEndings},
      {"installer", "Installer", installerEndings}, {"archive", "Archive", archiveEndings},
      {"video", "Video", videoEndings},             {"audio", "Audio", audioEndings},
  };
  return rows[static_cast<int>(kind)];
}

}  // namespace

std::string_view rawValue(FileKind kind) { return row(kind).raw; }

std::optional<FileKind> fileKindFromRaw(std::string_view text) {
  for (FileKind kind : allFileKinds) {
    if (rawValue(kind) == text) return kind;
  }
  return std::nullopt;
}

std::string_view label(FileKind kind) { return row(kind).label; }

std::span<const std::string_view> endings(FileKind kind) { return row(kind).endings; }

std::optional<Regex> regex(FileKind kind) {
  std::string source = "\\.(";
  for (std::string_view ending : endings(kind)) {
    if (source.back() != '(') source += '|';
    source += ending;
  }
  source += ")$";
  return Regex::compile(source, {.caseInsensitive = true});
}

}  // namespace brindlet
