#include "builtins/helpers/meeting_links.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "builtins/helpers/link_detector.h"

namespace brindlet::MeetingLink {

namespace {

// The meeting hosts, compared case-sensitively anywhere in the link.
constexpr std::array<std::string_view, 7> meetingHosts = {
    "zoom.us",              // Zoom
    "meet.google.com",      // Google Meet
    "teams.microsoft.com",  // Teams, work and school accounts
    "teams.live.com",       // Teams, personal accounts
    "webex.com",            // Webex
    "whereby.com",          // Whereby
    "facetime.apple.com",   // FaceTime
};

bool namesMeeting(const std::string& link) {
  return std::any_of(meetingHosts.begin(), meetingHosts.end(),
                     [&](std::string_view host) { return link.find(host) != std::string::npos; });
}

}  // namespace

std::optional<std::string> find(const std::vector<std::string>& texts) {
  std::vector<std::string> links;
  for (const std::string& text : texts) {
    if (text.empty()) continue;
    auto found = detectWebLinks(text);
    links.insert(links.end(), std::make_move_iterator(found.begin()),
                 std::make_move_iterator(found.end()));
  }
  if (links.empty()) return std::nullopt;
  const auto meeting = std::find_if(links.begin(), links.end(), namesMeeting);
  return meeting != links.end() ? *meeting : links.front();
}

}  // namespace brindlet::MeetingLink
