#pragma once
// In a Wayland session the X11 features go through Xwayland, which reaches only the session's
// X11 windows. Each feature says so once, in one sentence, the first time it reaches the
// display there; in an X11 session it says nothing. Safe to use from any thread.
#include <atomic>
#include <functional>
#include <string>
#include <utility>

namespace brindlet {

enum class X11Feature { shortcuts, typedText, frontWindow, keyPresses, windowMoves };

class XwaylandNotice {
 public:
  using Tell = std::function<void(std::string)>;

  // `tell` hears the sentence; empty: nothing is said.
  XwaylandNotice(X11Feature feature, Tell tell) : feature_(feature), tell_(std::move(tell)) {}

  // The feature reached the X11 display.
  void reached();

  static std::string sentence(X11Feature feature);

 private:
  X11Feature feature_;
  Tell tell_;
  std::atomic<bool> said_ = false;
};

}  // namespace brindlet
