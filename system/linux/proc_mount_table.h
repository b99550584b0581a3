#pragma once
// The mount table of this process's mount namespace, /proc/self/mountinfo, which the kernel
// flags (POLLPRI) whenever something is mounted or unmounted.
#include <asio/posix/stream_descriptor.hpp>
#include <memory>

#include "ports/mount_table.h"

namespace brindlet {

class ProcMountTable final : public MountTable {
 public:
  ProcMountTable() = default;
  ~ProcMountTable() override;

  std::string read() override;
  // Call on `executor`; one watch for the life of this object.
  void watch(asio::any_io_executor executor, std::function<void()> handler) override;

 private:
  struct Watch;
  std::shared_ptr<Watch> watch_;
};

}  // namespace brindlet
