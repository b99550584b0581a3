/*
 * Reads and replaces whole JSON files through AtomicFile. The readers turn a failed read or parse
 * into an empty result; readOwn also hands the bad file to UnreadableFile::keep, while read leaves
 * it in place. Both clear leftovers of earlier writes first. The path form of write goes through
 * replace and its size check, and the SavedFile form gives the text to the file's saver.
 */
#include "stores/json_file.h"

#include <exception>
#include <string>

#include "base/brindlet_error.h"

namespace brindlet::JsonFile {

std::optional<Value> read(const std::filesystem::path& path) {
  AtomicFile::removeLeftoversOf(path);
  std::optional<std::string> text = AtomicFile::read(path);
  if (!text) return std::nullopt;
  try {
    return json::parse(*text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<Value> readOwn(const std::filesystem::path& path, std::string_view what,
                             const UnreadableFile::Tell& tell) {
  AtomicFile::removeLeftoversOf(path);
  try {
    const std::optional<std::string> text = AtomicFile::readIfPresent(path);
    // A missing file leaves here, before the catch, so a store's first start sets nothing aside
    // and tells nobody.
    if (!text) return std::nullopt;
    return json::parse(*text);
  } catch (const std::exception&) {
    UnreadableFile::keep(path, what, tell);
    return std::nullopt;
  }
}

void refuseUnreadable(std::string_view text) { refuseUnreadable(text.size()); }

void refuseUnreadable(std::size_t bytes) {
  if (bytes <= AtomicFile::maxReadBytes) return;
  // The size needed is rounded up to whole MB, so a text just over the limit never shows the
  // limit's own number: 5 MB and 1 byte gives 6.
  throw BrindletError::message("It would take " + std::to_string((bytes + (1 << 20) - 1) >> 20) +
                               " MB, more than the " + std::to_string(AtomicFile::maxReadBytes >> 20) +
                               " MB that can be read back");
}

void replace(const std::filesystem::path& path, std::string_view text,
             const AtomicFile::BeforeReplacing& beforeReplacing) {
  // Checked before anything touches the disk, so a refused text leaves the old file as it was.
  refuseUnreadable(text);
  AtomicFile::write(path, text, 0644, beforeReplacing);
}

bool write(const std::filesystem::path& path, const Value& value, const json::WriteOptions& options) {
  try {
    replace(path, json::write(value, options));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool write(const SavedFile& file, const Value& value, const json::WriteOptions& options) {
  try {
    file.save(json::write(value, options));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace brindlet::JsonFile
