#pragma once
// Percent-encoding for the addresses the helpers in this folder build.
#include <string>
#include <string_view>

namespace brindlet {

// Keeps ASCII letters, digits and the characters of `kept`; writes every other byte of the
// UTF-8 text as "%" and two upper-case hexadecimal digits.
std::string percentEncoded(std::string_view text, std::string_view kept);

// Keeps every letter, mark and number (any script) and the ASCII characters of `kept`; writes
// each other character as its UTF-8 bytes percent-encoded.
std::string percentEncodedOutsideAlphanumerics(std::string_view text, std::string_view kept);

}  // namespace brindlet
