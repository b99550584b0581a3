/*
 * Reads the kernel's mount table whole and calls a handler when the kernel flags a change. The
 * watch keeps one descriptor open and goes round: wait for the flag, read to the end to clear it,
 * call the handler, wait again. The destructor stops it by clearing `live` and closing the
 * descriptor.
 */
#include "linux/proc_mount_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <asio/posix/stream_descriptor.hpp>
#include <utility>

#include "base/unique_fd.h"

namespace brindlet {

namespace {

constexpr const char* mountinfo = "/proc/self/mountinfo";

// The whole table from the start of an open descriptor; reading it to the end also clears the
// kernel's "changed" flag for that descriptor.
std::string readAll(int fd) {
  std::string text;
  char buffer[8192];
  off_t offset = 0;
  for (;;) {
    // pread leaves the descriptor's own position alone, so the same one can be read from the start
    // each time.
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    offset += n;
  }
  return text;
}

}  // namespace

struct ProcMountTable::Watch : std::enable_shared_from_this<Watch> {
  Watch(asio::any_io_executor executor, int fd, std::function<void()> handler)
      : descriptor(std::move(executor), fd), handler(std::move(handler)) {}

  void wait() {
    descriptor.async_wait(asio::posix::stream_descriptor::wait_error,
                          [self = shared_from_this()](std::error_code error) {
                            // Closing the descriptor ends a pending wait with an error; `live`
                            // covers a completion that was already queued.
                            if (error || !self->live) return;
                            readAll(self->descriptor.native_handle());
                            self->handler();
                            // The handler may have destroyed the table, so `live` is tested again
                            // before waiting.
                            if (self->live) self->wait();
                          });
  }

  asio::posix::stream_descriptor descriptor;
  std::function<void()> handler;
  bool live = true;
};

ProcMountTable::~ProcMountTable() {
  if (!watch_) return;
  watch_->live = false;
  std::error_code ignored;
  watch_->descriptor.close(ignored);
}

std::string ProcMountTable::read() {
  UniqueFd fd(::open(mountinfo, O_RDONLY | O_CLOEXEC));
  return fd.isOpen() ? readAll(fd.get()) : std::string();
}

void ProcMountTable::watch(asio::any_io_executor executor, std::function<void()> handler) {
  UniqueFd fd(::open(mountinfo, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.isOpen() || watch_) return;
  readAll(fd.get());
  watch_ = std::make_shared<Watch>(std::move(executor), fd.release(), std::move(handler));
  watch_->wait();
}

}  // namespace brindlet
