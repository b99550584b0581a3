/*
 * Turns mount table text into a list of drives and compares two such lists. mountPoints cuts the
 * text into lines, takes the mount point from each, decodes it and keeps those below the drive
 * folders. changes works on two of its results and makes an event for each path found in only one
 * of them.
 */
#include "state/drives.h"

#include <algorithm>

#include "builtins/file_paths.h"

namespace brindlet::Drives {

namespace {

constexpr std::string_view driveFolders[] = {"/media/", "/run/media/", "/mnt/"};

bool isOctalDigit(char c) { return c >= '0' && c <= '7'; }

// The kernel writes a space, tab, line feed and backslash in a path as a backslash and three
// octal digits.
std::string decoded(std::string_view field) {
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // The bound i + 3 < size ensures that three characters follow the backslash. For \040 the sum
    // is 0 * 64 + 4 * 8 + 0 = 32, a space. Anything short of three octal digits is copied as it
    // stands.
    if (field[i] == '\\' && i + 3 < field.size() && isOctalDigit(field[i + 1]) && isOctalDigit(field[i + 2]) && isOctalDigit(field[i + 3])) {
      text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                (field[i + 3] - '0'));
      i += 3;
    } else {
      text += field[i];
    }
  }
  return text;
}

// The fifth field of a mountinfo line.
std::string_view mountPointField(std::string_view line) {
  std::size_t start = 0;
  // Steps past four spaces: in "36 25 8:1 / /media/usb rw" that leaves start at "/media/usb". A
  // line with fewer spaces gives an empty field, which isDrive rejects.
  for (int field = 0; field < 4; ++field) {
    start = line.find(' ', start);
    if (start == std::string_view::npos) return {};
    ++start;
  }
  const std::size_t end = line.find(' ', start);
  return line.substr(start, end == std::string_view::npos ? line.size() - start : end - start);
}

bool isDrive(std::string_view mountPoint) {
  return std::any_of(std::begin(driveFolders), std::end(driveFolders), [&](std::string_view f) {
    // The folders end in a slash, so "/mnt" itself and "/mediafiles" don't match; the size test
    // also rejects a bare "/mnt/".
    return mountPoint.size() > f.size() && mountPoint.starts_with(f);
  });
}

bool isListed(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

TriggerEvent volumeEvent(const char* word, const std::string& mountPoint, Timestamp at) {
  return TriggerEvent("volume", {{"event", word}, {"name", name(mountPoint)}, {"path", mountPoint}},
                      at);
}

}  // namespace

std::vector<std::string> mountPoints(std::string_view mountinfo) {
  std::vector<std::string> points;
  // Lines end at line feeds only: a line feed inside a path is written escaped.
  for (std::size_t start = 0; start < mountinfo.size();) {
    std::size_t end = mountinfo.find('\n', start);
    if (end == std::string_view::npos) end = mountinfo.size();
    // The field is cut out before decoding, or a decoded space would end the path too early.
    std::string point = decoded(mountPointField(mountinfo.substr(start, end - start)));
    if (isDrive(point) && !isListed(points, point)) points.push_back(std::move(point));
    // Without a final line feed, end is the size, so start passes it and the loop ends.
    start = end + 1;
  }
  return points;
}

std::string name(std::string_view mountPoint) {
  return std::string(Builtins::lastPathComponent(mountPoint));
}

// From {A, B} to {B, C} this gives A ejected, then C connected. Only paths are compared, so a
// different drive at the same mount point gives no event.
std::vector<TriggerEvent> changes(const std::vector<std::string>& before,
                                  const std::vector<std::string>& after, Timestamp at) {
  std::vector<TriggerEvent> events;
  for (const std::string& point : before) {
    if (!isListed(after, point)) events.push_back(volumeEvent("ejected", point, at));
  }
  for (const std::string& point : after) {
    if (!isListed(before, point)) events.push_back(volumeEvent("connected", point, at));
  }
  return events;
}

}  // namespace brindlet::Drives
