#pragma once
// Whether the application opens at login, as the login item says. It is read and switched on
// the application's saver's thread, so the Qt thread touches no file, and each answer comes
// back here announced by `changed`; only the answer to the latest question is kept. The item
// outlives the work asked of the saver (quitting waits for the saver).
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ports/login_item.h"
#include "stores/file_saver.h"

namespace brindlet {

class LoginItemState final : public QObject {
  Q_OBJECT

 public:
  LoginItemState(LoginItem& item, std::shared_ptr<FileSaver> saver, QObject* parent = nullptr);

  bool enabled() const { return enabled_; }
  // The system's sentence for the last switch that failed; none after a read or a switch that
  // worked.
  const std::optional<std::string>& failure() const { return failure_; }

  // Reads the item again and forgets an earlier failure.
  void read();
  // Shown switched at once; on failure, as the system then says, with its sentence.
  void set(bool enabled);

 Q_SIGNALS:
  void changed();

 private:
  // Runs `work` on the saver's thread; its answer (the item's state and a failure) is kept here.
  void ask(std::function<std::optional<std::string>(LoginItem&)> work);

  LoginItem& item_;
  std::shared_ptr<FileSaver> saver_;
  bool enabled_ = false;
  std::optional<std::string> failure_;
  int asked_ = 0;  // only the latest question's answer is kept
};

}  // namespace brindlet
