/*
 * Keeps the unread bytes in one buffer: start_ marks the current line and searched_ how far it has
 * been looked through. next() searches for an ending, calls fill() for more bytes when there is
 * none, and lets take() cut the line out and move both offsets past it.
 */
#include "cli/authoring/line_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace brindlet::AuthoringCLI {

std::string LineReader::take(std::size_t end) {
  if (end - start_ > limit_) skipping_ = true;
  std::string line = skipping_ ? std::string() : buffer_.substr(start_, end - start_);
  tooLong_ = skipping_;
  skipping_ = false;
  start_ = std::min(end + 1, buffer_.size());
  searched_ = start_;
  return line;
}

std::optional<std::string> LineReader::next() {
  tooLong_ = false;
  while (true) {
    // After a carriage return the line is given at once, since its line feed may not have arrived
    // yet; the flag waits here until another byte shows whether there is one to drop.
    if (skipLineFeed_ && start_ < buffer_.size()) {
      if (buffer_[start_] == '\n') searched_ = ++start_;
      skipLineFeed_ = false;
    }
    // Only the bytes that arrived since the last search are searched.
    const std::size_t end = buffer_.find_first_of("\r\n", std::max(searched_, start_));
    if (end != std::string::npos) {
      skipLineFeed_ = buffer_[end] == '\r';
      return take(end);
    }
    searched_ = buffer_.size();
    if (buffer_.size() - start_ > limit_) {
      skipping_ = true;
      start_ = searched_ = buffer_.size();
    }
    if (ended_ || !fill()) {
      if (failed_ || (start_ >= buffer_.size() && !skipping_)) return std::nullopt;
      return take(buffer_.size());
    }
  }
}

bool LineReader::fill() {
  buffer_.erase(0, start_);
  searched_ -= std::min(searched_, start_);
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
