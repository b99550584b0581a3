#include "stores/json_file.h"

#include <exception>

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

void replace(const std::filesystem::path& path, std::string_view text,
             const AtomicFile::BeforeReplacing& beforeReplacing) {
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
