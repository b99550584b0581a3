/*
 * Turns a sound choice into one file on disk and hands that file to the sound player. fileToPlay
 * decides in a fixed order: the person's own file, then the program's bundled sounds, then the
 * desktop's sound theme, with themeID translating the familiar alert names. Only the person's own
 * file has its first bytes checked by looksLikeSound. play resolves the file before launching, so
 * a choice that can't be found throws and no player starts.
 */
#include "actions/sounds.h"

#include <algorithm>
#include <system_error>

#include "actions/expanding_home.h"
#include "actions/system_services.h"
#include "base/app_info.h"
#include "base/atomic_file.h"
#include "base/brindlet_error.h"
#include "logic/quoted.h"
#include "process/process_runner.h"
#include "text/text.h"

namespace brindlet::Sounds {

namespace fs = std::filesystem;

namespace {

// Paired by position with mac: "Pop" at index 2 stands for "message-new-instant". Adding, removing
// or moving a name in one array needs the same change in the other.
constexpr std::array<std::string_view, 14> macThemeIDs = {
    "complete",      "message",     "message-new-instant", "service-login", "dialog-warning",
    "phone-incoming-call", "audio-volume-change", "suspend-error", "device-added", "trash-empty",
    "bell",          "window-question", "dialog-information", "window-attention"};

// The error_code overload makes a path that can't be examined count as no file instead of
// throwing.
bool isFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<Choice>& choices() {
  static const std::vector<Choice> list = [] {
    std::vector<Choice> all;
    for (std::string_view name : mac) all.push_back({.value = std::string(name), .label = std::string(name), .section = "Computer"});
    for (std::string_view name : bundled) {
      all.push_back({.value = std::string(name), .label = std::string(name), .section = std::string(AppInfo::name)});
    }
    all.push_back({.value = std::string(ownFile), .label = "Your Own Sound File", .section = "Yours"});
    return all;
  }();
  return list;
}

// The result views either the constant table or the caller's own text, so for a name that isn't in
// mac it's valid only as long as that text.
std::string_view themeID(std::string_view name) {
  const auto found = std::find(mac.begin(), mac.end(), name);
  return found == mac.end() ? name : macThemeIDs[static_cast<std::size_t>(found - mac.begin())];
}

// Twelve bytes are enough, because the furthest mark looked at is the four bytes at offset 8. A
// file that can't be read counts as empty and so as no sound.
bool looksLikeSound(const fs::path& file) {
  // The person's own file: a pipe or a device is no sound, and is never waited on.
  const std::string start = AtomicFile::readStart(file, 12).value_or("");
  const std::string_view head(start);
  if (head.size() < 4) return false;
  // Plain char may be signed, and 0xFF would then never compare equal. In the last test, the bytes
  // FF FB pass (FB & 06 is 2), while FF F1 give 0 there and are refused.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(head[i]); };
  // Gives an empty view when four bytes aren't there, so a short file fails the comparison instead
  // of being read past its end.
  const auto at = [&](std::size_t offset) { return head.size() >= offset + 4 ? head.substr(offset, 4) : std::string_view(); };
  if (head.starts_with("RIFF") && at(8) == "WAVE") return true;
  if (head.starts_with("FORM") && (at(8) == "AIFF" || at(8) == "AIFC")) return true;
  if (head.starts_with("OggS") || head.starts_with("ID3")) return true;
  if (at(4) == "ftyp") return true;
  // An MPEG audio frame: eleven set sync bits, then a layer that isn't the reserved 0.
  return byte(0) == 0xFF && (byte(1) & 0xE0) == 0xE0 && (byte(1) & 0x06) != 0;
}

fs::path fileToPlay(std::string_view name, std::string_view file, const fs::path& bundledFolder,
                    const std::vector<fs::path>& dataDirectories) {
  if (name == ownFile) {
    const std::string_view trimmed = text::trimmedWhitespaceAndNewlines(file);
    if (trimmed.empty()) throw BrindletError::message("Choose the sound file to play");
    const fs::path path = expandingHome(trimmed);
    std::error_code error;
    if (!fs::exists(path, error)) throw BrindletError::message("There's no file at " + std::string(trimmed));
    if (!looksLikeSound(path)) {
      throw BrindletError::message(path.filename().string() + " isn't a sound the computer can play");
    }
    return fs::absolute(path, error);
  }
  if (std::find(bundled.begin(), bundled.end(), name) != bundled.end()) {
    const fs::path path = bundledFolder / (std::string(name) + "." + std::string(fileExtension));
    // An empty folder has to be refused by itself: joined with the name it would give a relative
    // path, looked up in the working directory.
    if (bundledFolder.empty() || !isFile(path)) {
      throw BrindletError::message("The sound " + quoted(name) + " isn't in this copy of " +
                                   std::string(AppInfo::name));
    }
    return path;
  }
  const std::string id(themeID(name));
  // A name is looked up as a file name inside the theme's folder, never as a path.
  if (!id.empty() && id.find('/') == std::string::npos && !id.starts_with('.')) {
    // Earlier data folders win: all three extensions are tried in one folder before the next, so a
    // .wav in the first beats an .oga in the second.
    for (const fs::path& data : dataDirectories) {
      for (std::string_view extension : {".oga", ".ogg", ".wav"}) {
        const fs::path path = data / "sounds" / "freedesktop" / "stereo" / (id + std::string(extension));
        if (isFile(path)) return path;
      }
    }
  }
  throw BrindletError::message("Couldn't play the sound " + quoted(name));
}

void play(std::string_view name, std::string_view file, const SystemServices& services, ProcessRunner& processes) {
  const fs::path path = fileToPlay(name, file, services.bundledSounds, services.dataDirectories);
  // The label is built from the path, so playing the same file again passes the same label and
  // another file passes a different one.
  processes.launch(services.programs.player, {"--no-interactive", "-q", path.string()}, "sound:" + path.string());
}

}  // namespace brindlet::Sounds
