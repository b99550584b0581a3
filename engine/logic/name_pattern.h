#pragma once
// Comma-separated wildcard patterns for names, such as "*.dmg, *.pkg": "*" stands for any text
// and "?" for any one character; every other character stands for itself, and capitals don't
// matter.
#include <optional>
#include <string>
#include <string_view>

#include "logic/regex.h"

namespace brindlet::NamePattern {

// The anchored expression text, or nothing when the pattern holds no alternative.
std::optional<std::string> source(std::string_view pattern);
// The source compiled case-insensitively, the dot also matching line breaks.
std::optional<Regex> regex(std::string_view pattern);
// Whether name fits the pattern. An empty or unusable pattern lets every name fit; a name that
// cannot be judged within the time limit does not fit.
bool fits(std::string_view name, std::string_view pattern, MatchTimeLimit limit = {});
// The same with the pattern compiled once by regex(), for judging many names.
bool fits(std::string_view name, const std::optional<Regex>& compiled, MatchTimeLimit limit = {});

}  // namespace brindlet::NamePattern
