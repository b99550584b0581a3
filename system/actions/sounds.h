#pragma once
// The sounds a step can play: the alert sounds by their familiar names (played from the
// desktop's freedesktop sound theme), the program's own sounds, or a sound file of the
// person's.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/choice.h"

namespace brindlet {
class ProcessRunner;
struct SystemServices;
}  // namespace brindlet

namespace brindlet::Sounds {

inline constexpr std::array<std::string_view, 14> mac = {"Glass", "Ping",   "Pop",   "Hero",  "Funk",
                                                         "Submarine", "Tink", "Basso", "Purr", "Blow",
                                                         "Bottle", "Frog",   "Morse", "Sosumi"};
inline constexpr std::array<std::string_view, 13> bundled = {
    "Cash Register", "Cha-Ching", "Money Bag",  "Retro Coin", "Treasure", "Power Up",     "Ta-Da",
    "Fanfare",       "Doorbell",  "Door Chime", "Bell",       "Ding",     "Digital Alarm"};
inline constexpr std::string_view ownFile = "file";
inline constexpr std::string_view fileExtension = "m4a";

// The sound setting's 28 choices: the alert sounds, the program's own, then "file".
const std::vector<Choice>& choices();

// The sound-theme id an alert sound name stands for; any other name is taken as an id.
std::string_view themeID(std::string_view name);

// The file that plays the choice: the person's `file` for "file", the program's own sound from
// `bundledFolder`, else the theme's sound in a "sounds/freedesktop/stereo" folder of the data
// folders. Throws BrindletError::message with the sentence the person reads.
std::filesystem::path fileToPlay(std::string_view name, std::string_view file,
                                 const std::filesystem::path& bundledFolder,
                                 const std::vector<std::filesystem::path>& dataDirectories);

// Plays the choice once with the sound player, from the start again when it still plays;
// returns once the player runs. Throws as fileToPlay does.
void play(std::string_view name, std::string_view file, const SystemServices& services, ProcessRunner& processes);

// Whether the file starts as a WAV, AIFF, MP3, MP4 (M4A) or Ogg file does.
bool looksLikeSound(const std::filesystem::path& file);

}  // namespace brindlet::Sounds
