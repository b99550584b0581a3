#pragma once
// "New Mail" triggers: this computer has no mail app the program can ask for new messages, so
// when the need first turns on the person is told once, in one sentence, and nothing is
// started.
#include <functional>
#include <string>

namespace brindlet {

class MailMonitor {
 public:
  explicit MailMonitor(std::function<void(std::string)> onProblem)
      : onProblem_(std::move(onProblem)) {}

  void configure(bool active);
  bool isActive() const { return active_; }

  static std::string unavailableSentence();

 private:
  std::function<void(std::string)> onProblem_;
  bool active_ = false;
  bool reportedProblem_ = false;
};

}  // namespace brindlet
