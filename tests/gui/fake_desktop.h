#pragma once
// A desktop whose colour scheme and wish for less motion the test sets, announced as the
// settings portal announces a change.
#include "gui/theme/desktop_preferences.h"

namespace brindlet::testing {

class FakeDesktop final : public Theme::DesktopPreferences {
 public:
  bool prefersDark() const override { return dark; }
  bool reduceMotion() const override { return still; }
  void set(bool isDark, bool isStill) {
    dark = isDark;
    still = isStill;
    Q_EMIT changed();
  }
  bool dark = false;
  bool still = false;
};

}  // namespace brindlet::testing
