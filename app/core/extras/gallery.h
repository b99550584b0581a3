#pragma once
// The New Macro gallery's rules: which examples it lists for the stored audience and the search,
// under which headings, and what it says when it lists none.
#include <string>
#include <string_view>
#include <vector>

#include "templates/macro_template.h"

namespace brindlet::Gallery {

// The settings key of the audience segment, and its value when nothing is stored.
inline constexpr std::string_view audienceKey = "GalleryAudience";
inline constexpr std::string_view everyone = "everyone";

struct AudienceSegment {
  std::string_view raw;
  std::string_view label;
};
// The segments, in the order they are shown.
const std::vector<AudienceSegment>& segments();

// The headings, in the order they are shown; an example under any other group is never listed.
const std::vector<std::string_view>& groupOrder();

// The examples the catalogue offers, narrowed by the audience (any text naming none is
// "everyone") and by the query trimmed of spaces and tabs (title, detail or group containing it,
// ignoring case in the person's locale), in the catalogue's order.
std::vector<MacroTemplate> templates(const Registry& registry, std::string_view audience, std::string_view query);

struct Section {
  std::string group;
  std::vector<MacroTemplate> templates;
};
// The listed examples under their headings, in the fixed order; a heading without any is left out.
std::vector<Section> sections(const std::vector<MacroTemplate>& listed);

// What the gallery says when it lists nothing, quoting the query as typed.
std::string emptyMessage(std::string_view audience, std::string_view query);

}  // namespace brindlet::Gallery
