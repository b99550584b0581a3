#pragma once
// Picks the video-meeting link out of a calendar event's texts (its address, location and
// notes, in that order), so that a macro can open the call.
#include <optional>
#include <string>
#include <vector>

namespace brindlet::MeetingLink {

// The first web link in the texts that names a known meeting service (Zoom, Google Meet,
// Teams, Webex, Whereby, FaceTime); else the first web link of any site; else nothing.
std::optional<std::string> find(const std::vector<std::string>& texts);

}  // namespace brindlet::MeetingLink
