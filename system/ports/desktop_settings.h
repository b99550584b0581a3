#pragma once
// The desktop's own settings program, opened at the page where a permission is switched on.
namespace brindlet {

class DesktopSettings {
 public:
  // `start` is the settings' own first page, for a permission the desktop has no page for.
  enum class Page { start, accessibility, location, notifications };

  virtual ~DesktopSettings() = default;
  // Starts the settings without waiting for them; false when no settings program is installed
  // that this knows how to open.
  virtual bool open(Page page) = 0;
};

}  // namespace brindlet
