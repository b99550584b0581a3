#pragma once
// The gallery's ready-made examples: each a short description (group, title, detail, symbol,
// colour) with a function that builds a fresh macro from it. Plain C++, so the command line, the
// snapshots and the application share them. The catalogue is built once, on first use (safe
// from any thread), and never changes.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/registry.h"
#include "model/macro.h"

namespace brindlet {

struct MacroTemplate {
  // Whom a template suits; the gallery's filter, stored under "GalleryAudience".
  enum class Audience { everyone, developers, sellers, creators };

  std::string id{};    // "blank" for Start from Blank
  std::string group{}; // the gallery section it is listed under
  std::string title{};
  std::string detail{};
  std::string icon{};  // the symbol of its badge; the built macro has the same icon
  std::string tint{};  // the name of a palette colour
  // A trigger or action type the catalogue must hold for the template to be offered.
  std::optional<std::string> requiredType{};
  // A new macro with new ids at every call.
  std::function<Macro()> build{};

  // The 33 examples, in the gallery's order.
  static const std::vector<MacroTemplate>& all();
  // The groups in the order they first occur in all().
  static const std::vector<std::string>& groups();
  // The audiences each example suits, by id; an id without an entry suits only everyone.
  static const std::map<std::string, std::set<Audience>>& audiences();
  static const MacroTemplate& blank();
  static const MacroTemplate& paid();
  static const MacroTemplate& failureAlert();

  // The examples of all() whose required type is a trigger or an action of the registry, or
  // that require none, in order.
  static std::vector<MacroTemplate> available(const Registry& registry);
  // The offered examples the stored audience text selects: all of them for "everyone" and for
  // any text that names no audience, else those whose audiences hold it.
  static std::vector<MacroTemplate> suiting(std::vector<MacroTemplate> offered, std::string_view audienceText);

  static std::optional<Audience> audienceFromRaw(std::string_view raw);
  static std::string_view rawValue(Audience audience);
  static const std::vector<Audience>& allAudiences();
};

}  // namespace brindlet
