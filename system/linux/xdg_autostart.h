#pragma once
// The login item as a desktop's autostart entry: `<bundle id>.desktop` in
// $XDG_CONFIG_HOME/autostart (else ~/.config/autostart), starting the program at its path.
// Switching on writes the entry atomically; switching off removes it. The state is read back
// from the file: an entry is on unless it says Hidden=true or X-GNOME-Autostart-enabled=false.
#include <filesystem>

#include "ports/login_item.h"

namespace brindlet {

class XdgAutostart final : public LoginItem {
 public:
  XdgAutostart(std::filesystem::path entry, std::filesystem::path program);

  // $XDG_CONFIG_HOME/autostart/org.brindlet.Brindlet.desktop, or under ~/.config.
  static std::filesystem::path standardEntry();
  // The entry's text: the program's path in the Exec line, quoted as desktop entries quote.
  static std::string entryText(const std::filesystem::path& program);

  bool isEnabled() const override;
  void setEnabled(bool enabled) override;

 private:
  std::filesystem::path entry_;
  std::filesystem::path program_;
};

}  // namespace brindlet
