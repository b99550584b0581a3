#pragma once
// What is mounted where.
#include <asio/any_io_executor.hpp>
#include <functional>
#include <string>

namespace brindlet {

class MountTable {
 public:
  virtual ~MountTable() = default;
  // The table in the form of /proc/<pid>/mountinfo; empty when it can't be read.
  virtual std::string read() = 0;
  // Calls handler on executor whenever something was mounted or unmounted.
  virtual void watch(asio::any_io_executor executor, std::function<void()> handler) = 0;
};

}  // namespace brindlet
