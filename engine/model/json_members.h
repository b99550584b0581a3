#pragma once
// A few members of a JSON object found without reading the rest of it, for telling cheaply
// which of many files could hold what is looked for; the few that could are then read whole.
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace brindlet::json {

// The text of the value of each key asked for among the object's own members (the later one
// of a key named twice, nothing for a key not there), in the order asked; nothing at all when
// the text is not plainly one object: it doesn't start with "{" (after white space), one of its
// keys holds an escape, or its quotes and brackets don't close. Nothing is checked beyond that:
// parse() may still refuse the text, and a value's text is read with parse().
std::optional<std::vector<std::optional<std::string_view>>> topLevelMembers(
    std::string_view text, std::span<const std::string_view> keys);

}  // namespace brindlet::json
