#pragma once
// Whether the application opens at login, as the login item says. It is read and switched on
// the application's saver's thread, so the Qt thread touches no file, and each answer comes
// back here announced by `changed`; only the answer to the latest question is kept. The item
// must outlive the state, not the saver's queue: the jobs reach the item through a handle the
// state withdraws when it goes (waiting for a job that is using it), so a job still queued then
// leaves the item alone.
#include <QObject>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "ports/login_item.h"
#include "stores/file_saver.h"

namespace brindlet {

class LoginItemState final : public QObject {
  Q_OBJECT

 public:
  LoginItemState(LoginItem& item, std::shared_ptr<FileSaver> saver, QObject* parent = nullptr);
  ~LoginItemState() override;
  LoginItemState(const LoginItemState&) = delete;
  LoginItemState& operator=(const LoginItemState&) = delete;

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

  // The item as the saver's jobs reach it: none once the state has gone.
  struct Reach {
    explicit Reach(LoginItem& reached) : item(&reached) {}
    std::mutex lock;  // held by a job while it uses the item
    LoginItem* item;
  };

  std::shared_ptr<Reach> reach_;
  std::shared_ptr<FileSaver> saver_;
  bool enabled_ = false;
  std::optional<std::string> failure_;
  int asked_ = 0;  // only the latest question's answer is kept
};

}  // namespace brindlet
