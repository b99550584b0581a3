#pragma once
// The global variables as the global store last reported them, and the changes the views make
// of them, which go to the store. The values have their own change signal.
//
// It lives on the main thread, beside the application object that owns it; what the store
// holds comes back through the owner (show).
#include <QObject>

#include <asio/any_io_executor.hpp>
#include <memory>
#include <string>

#include "model/value.h"
#include "stores/global_store.h"

namespace brindlet {

class GlobalVariables final : public QObject {
  Q_OBJECT

 public:
  GlobalVariables(asio::any_io_executor mainThread, std::shared_ptr<GlobalStore> store, QObject* parent = nullptr);

  const Value::Dict& values() const { return values_; }
  // What the store reports.
  void show(Value::Dict values);
  // Each goes to the store at once; the store's report follows.
  void set(const std::string& name, Value value);
  void remove(const std::string& name);
  // Has the store hand its change still waiting to the saver, and returns once it has: for a
  // quit, while the store's thread still runs.
  void writeNow();

 Q_SIGNALS:
  void valuesChanged();

 private:
  asio::any_io_executor main_;
  std::shared_ptr<GlobalStore> store_;
  Value::Dict values_;
};

}  // namespace brindlet
