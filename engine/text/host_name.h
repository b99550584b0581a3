#pragma once
// Host names as addresses carry them.
#include <optional>
#include <string>
#include <string_view>

namespace brindlet::text {

// The host name in its ASCII form, mapped as browsers map names (IDNA, UTS #46: "Bücher.de"
// gives "xn--bcher-kva.de"); nothing when it has none.
std::optional<std::string> asciiHostName(std::string_view host);

}  // namespace brindlet::text
