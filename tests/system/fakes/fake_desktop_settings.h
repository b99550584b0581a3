#pragma once
// The desktop's settings as a test sets them: installed or not, and every page asked for.
#include <vector>

#include "ports/desktop_settings.h"

namespace brindlet::testing {

class FakeDesktopSettings final : public DesktopSettings {
 public:
  bool open(Page page) override {
    opened.push_back(page);
    return installed;
  }

  bool installed = true;
  std::vector<Page> opened;
};

}  // namespace brindlet::testing
