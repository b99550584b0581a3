#pragma once
// Finds the web links in free text, such as a calendar event's location and notes: addresses
// written with "http://" or "https://", and bare site names such as zoom.us/j/123 or
// www.example.com (given the scheme "http"). E-mail addresses and other schemes are not web
// links. One pass over the text, without regular expressions.
#include <string>
#include <string_view>
#include <vector>

namespace brindlet {

// Each link as an absolute address, in order of appearance: the scheme in lower case and any
// character outside ASCII percent-encoded as UTF-8. Punctuation that ends a sentence or
// closes a bracket the link did not open is not part of the link.
std::vector<std::string> detectWebLinks(std::string_view text);

}  // namespace brindlet
