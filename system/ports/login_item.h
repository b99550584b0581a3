#pragma once
// Whether the application starts when the person logs in.
#include <string>

namespace brindlet {

class LoginItem {
 public:
  virtual ~LoginItem() = default;

  // What the desktop will do at the next login, read afresh.
  virtual bool isEnabled() const = 0;
  // Throws BrindletError with the system's sentence when the change can't be made.
  virtual void setEnabled(bool enabled) = 0;
};

}  // namespace brindlet
