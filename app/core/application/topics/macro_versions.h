#pragma once
// The earlier versions of the selected macro, as the inspector shows them. They are read from
// the history folder on the saver's thread, after every save and kept version asked for before,
// and published here on the main thread, each read announced by `changed`: when the selection
// changes and after each version kept of the macro shown.
#include <QObject>

#include <asio/any_io_executor.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "base/uuid.h"
#include "stores/file_saver.h"
#include "stores/macro_history.h"

namespace brindlet {

class MacroVersions final : public QObject {
  Q_OBJECT

 public:
  MacroVersions(asio::any_io_executor mainThread, std::shared_ptr<FileSaver> saver,
                std::shared_ptr<const MacroHistory> history, QObject* parent = nullptr);

  // The kept versions of the macro, newest first: empty until they have been read, and for any
  // macro but the one shown.
  const std::vector<MacroHistory::Version>& of(const Uuid& macroID) const;
  // The macro whose versions are read now and after each version kept of it; none: no macro.
  void show(std::optional<Uuid> macroID);
  // A version of the macro was asked to be kept: the shown macro's versions are read again
  // once it is.
  void kept(const Uuid& macroID);

 Q_SIGNALS:
  void changed();

 private:
  void read();

  asio::any_io_executor main_;
  std::shared_ptr<FileSaver> saver_;
  std::shared_ptr<const MacroHistory> history_;
  std::optional<Uuid> shown_;
  std::optional<Uuid> read_;  // whose versions `versions_` are
  std::vector<MacroHistory::Version> versions_;
  int reads_ = 0;  // only the latest read publishes
};

}  // namespace brindlet
