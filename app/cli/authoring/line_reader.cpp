#include "cli/authoring/line_reader.h"

#include <unistd.h>

#include <cerrno>

namespace brindlet::AuthoringCLI {

std::optional<std::string> LineReader::next() {
  while (true) {
    if (skipLineFeed_ && start_ < buffer_.size()) {
      if (buffer_[start_] == '\n') ++start_;
      skipLineFeed_ = false;
    }
    const std::size_t end = buffer_.find_first_of("\r\n", start_);
    if (end != std::string::npos) {
      std::string line = buffer_.substr(start_, end - start_);
      skipLineFeed_ = buffer_[end] == '\r';
      start_ = end + 1;
      return line;
    }
    if (ended_ || !fill()) {
      if (failed_ || start_ >= buffer_.size()) return std::nullopt;
      std::string last = buffer_.substr(start_);
      start_ = buffer_.size();
      return last;
    }
  }
}

bool LineReader::fill() {
  buffer_.erase(0, start_);
  start_ = 0;
  char chunk[65536];
  while (true) {
    const ssize_t count = ::read(fd_, chunk, sizeof chunk);
    if (count > 0) {
      buffer_.append(chunk, static_cast<std::size_t>(count));
      return true;
    }
    if (count < 0 && errno == EINTR) continue;
    failed_ = count < 0;
    ended_ = true;
    return false;
  }
}

}  // namespace brindlet::AuthoringCLI
