/*
 * Splits a typed menu path into titles and compares titles in a normalised form, so both sides of
 * a comparison go through the same trimming, lowercasing and ellipsis removal.
 */
#include "builtins/helpers/menu_path.h"

#include "builtins/helpers/text_pieces.h"
#include "text/text.h"

namespace brindlet::MenuPath {

namespace {

std::string_view withoutEnding(std::string_view title, std::string_view ending) {
  if (!title.ends_with(ending)) return title;
  title.remove_suffix(ending.size());
  return text::trimmedSpacesAndTabs(title);
}

std::string normalized(std::string_view title) {
  const std::string lowered = text::lowercased(text::trimmedSpacesAndTabs(title));
  // The endings are cut from views into lowered, so the result is copied into a string before
  // lowered goes away; "Export …" becomes "export".
  return std::string(withoutEnding(withoutEnding(lowered, "\u2026"), "..."));
}

}  // namespace

std::vector<std::string> parts(std::string_view path) {
  std::vector<std::string> result;
  for (std::string_view piece : splitAtAny(path, {">", "\u2192", "\u203A"})) {
    piece = text::trimmedSpacesAndTabs(piece);
    if (!piece.empty()) result.emplace_back(piece);
  }
  return result;
}

bool matches(std::string_view a, std::string_view b) {
  return text::canonicallyEqual(normalized(a), normalized(b));
}

}  // namespace brindlet::MenuPath
