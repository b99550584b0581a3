#pragma once
// What clicking one of the program's notifications does: open a file or folder, open a link,
// run a macro, or nothing. It travels with the notification as two texts, "click" and
// "target".
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/uuid.h"
#include "catalogue/choice.h"

namespace brindlet {

class NotificationClick {
 public:
  struct Open {
    std::string path;
    friend bool operator==(const Open&, const Open&) = default;
  };
  struct Link {
    std::string url;
    friend bool operator==(const Link&, const Link&) = default;
  };
  struct RunMacro {
    Uuid id;
    friend bool operator==(const RunMacro&, const RunMacro&) = default;
  };
  struct Nothing {
    friend bool operator==(const Nothing&, const Nothing&) = default;
  };
  using Action = std::variant<Open, Link, RunMacro, Nothing>;

  NotificationClick() = default;
  explicit NotificationClick(Action action) : action_(std::move(action)) {}

  // From the notification step's settings: the picker value ("file", "link", "macro"; anything
  // else is nothing) and the path, link and macro texts. Throws BrindletError::message when the
  // chosen one is unusable.
  static NotificationClick fromChoice(std::string_view choice, std::string_view path, std::string_view link,
                                      std::string_view macro);
  // From the texts it travelled as; anything unreadable is nothing.
  static NotificationClick fromUserInfo(const std::map<std::string, std::string>& userInfo);

  // The picker's choices, in order.
  static const std::vector<Choice>& choices();

  // "click" and "target"; empty for nothing.
  std::map<std::string, std::string> userInfo() const;
  const Action& action() const { return action_; }
  bool isNothing() const { return std::holds_alternative<Nothing>(action_); }

  friend bool operator==(const NotificationClick&, const NotificationClick&) = default;

 private:
  Action action_ = Nothing{};
};

}  // namespace brindlet
