/*
 * Narrows the macro catalogue by audience and search text, arranges the result under headings and
 * words the message for an empty one. The filtered list is what the grouping step expects; it
 * copies examples out and keeps their order inside each heading. Both fixed tables are built on
 * first use and shared by reference afterwards, and the order of their rows matters to the code
 * that walks them.
 */
#include "core/extras/gallery.h"

#include <algorithm>

#include "text/text.h"

namespace brindlet::Gallery {

const std::vector<AudienceSegment>& segments() {
  static const std::vector<AudienceSegment> table{
      {"everyone", "Everyone"},
      {"developers", "Developers"},
      {"sellers", "Freelancers and sellers"},
      {"creators", "Creators and marketers"},
  };
  return table;
}

const std::vector<std::string_view>& groupOrder() {
  static const std::vector<std::string_view> order{
      "Start simple", "AI agents",         "Mail and calendar",  "Money",           "Posting",     "Files",
      "Desk and hardware", "Time and attention", "Network", "Handy shortcuts", "Safety net"};
  return order;
}

std::vector<MacroTemplate> templates(const Registry& registry, std::string_view audience, std::string_view query) {
  std::vector<MacroTemplate> listed = MacroTemplate::suiting(MacroTemplate::available(registry), audience);
  const std::string_view trimmed = text::trimmedSpacesAndTabs(query);
  if (trimmed.empty()) return listed;
  // An example stays when one of its three texts matches, so " mail " is cut to "mail" and keeps
  // the whole "Mail and calendar" group through its heading alone.
  std::erase_if(listed, [&](const MacroTemplate& example) {
    return !text::localizedCaseInsensitiveContains(example.title, trimmed) &&
           !text::localizedCaseInsensitiveContains(example.detail, trimmed) &&
           !text::localizedCaseInsensitiveContains(example.group, trimmed);
  });
  return listed;
}

std::vector<Section> sections(const std::vector<MacroTemplate>& listed) {
  std::vector<Section> shown;
  for (const std::string_view group : groupOrder()) {
    Section section{std::string(group), {}};
    for (const MacroTemplate& example : listed) {
      if (example.group == group) section.templates.push_back(example);
    }
    if (!section.templates.empty()) shown.push_back(std::move(section));
  }
  return shown;
}

std::string emptyMessage(std::string_view audience, std::string_view query) {
  const auto& table = segments();
  // The search starts at the second row, so both "everyone" and an unknown audience end at end().
  // This relies on "everyone" staying first in the table.
  const auto segment = std::find_if(table.begin() + 1, table.end(), [&](const auto& s) { return s.raw == audience; });
  const bool isEveryone = segment == table.end();
  // With "sellers" and the query "tax" this gives "No examples match “tax” for freelancers and
  // sellers. Try Everyone."
  const std::string label = isEveryone ? std::string(everyone) : text::lowercased(segment->label);
  if (!query.empty()) {
    std::string message = "No examples match \u201C" + std::string(query) + "\u201D";
    return message + (isEveryone ? "." : " for " + label + ". Try Everyone.");
  }
  return "No examples for " + label + " yet.";
}

}  // namespace brindlet::Gallery
