#pragma once
// Which websites' icons are looked for, and where: the host a link's icon is kept under (which is
// also its cache file's name), the icon a home page declares, and which redirects a home page's
// request follows. Plain rules over text; the loader (site_icons.h) does the fetching.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindlet::SiteIconRules {

// The lower-case ASCII host of an http or https link (IDNA applied to a host in other
// scripts), when it is a public name: only a-z, 0-9, "-" and "." in labels that aren't empty,
// holding a ".", and not "localhost", a ".local" name or a numeric address. Surrounding white
// space is ignored; a link without a scheme has none.
std::optional<std::string> host(std::string_view link);

// The absolute https address of the icon the page's link elements declare (an apple-touch-icon
// before any other icon), resolved against the page's address; nothing when there is none, it
// isn't https, or its host isn't one `host` accepts. The page's text is searched under a time
// limit; a search that runs past it finds nothing.
std::optional<std::string> declaredIcon(std::string_view html, std::string_view page);

// `link` resolved against `base` in its absolute form; nothing when either isn't an address.
std::optional<std::string> resolved(std::string_view base, std::string_view link);

// The hosts a home page's redirects led to, each once, in order: a redirect is followed only to
// an https address whose host `host` accepts, and only while fewer than seven hosts were seen.
class Trail {
 public:
  // Whether to follow a redirect to `target` (records its host either way).
  bool follow(std::string_view target);
  const std::vector<std::string>& seen() const { return seen_; }

  static constexpr std::size_t maxHosts = 7;

 private:
  std::vector<std::string> seen_;
};

// The conventional icon files at a host's root, in the order they are tried.
std::vector<std::string> conventionalAddresses(std::string_view host);

}  // namespace brindlet::SiteIconRules
