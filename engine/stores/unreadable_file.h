#pragma once
// A file of the program's own that is there but can't be used (the system won't read it, it
// isn't JSON, or it doesn't hold what its store keeps) is never replaced by the store's next
// save: it is moved aside under a name that says so and that no earlier one has, the person is
// told once, and the store goes on without it. Every store that reads a file it later writes
// goes through here (JsonFile::load reads that way).
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace brindlet::UnreadableFile {

// Hears the sentence that tells the person, on the thread that found the file. May be empty.
using Tell = std::function<void(const std::string& sentence)>;

// Moves the file to the first of "<file>.unreadable", "<file>.unreadable-2", … that no file
// has, never replacing one, and gives where it went. Throws BrindletError::message with the
// system's sentence when it can't be moved.
std::filesystem::path setAside(const std::filesystem::path& file);

// Sets the file aside and tells so, naming what it kept ("its global variables"); when it
// can't be moved, tells that instead.
void keep(const std::filesystem::path& file, std::string_view what, const Tell& tell);

}  // namespace brindlet::UnreadableFile
