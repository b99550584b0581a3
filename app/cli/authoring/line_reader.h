#pragma once
// Lines of a file descriptor: each ends at a line feed, a carriage return, or a carriage return
// followed by a line feed, and the ending is not part of the line. A last line without an
// ending still counts. A line longer than the reader's limit is skipped up to its ending and
// reported as too long, so one oversized message neither exhausts memory nor ends the reading.
#include <cstddef>
#include <optional>
#include <string>

namespace brindlet::AuthoringCLI {

class LineReader {
 public:
  // The longest line kept by default: 16 MB.
  static constexpr std::size_t defaultLimit = std::size_t{16} << 20;

  explicit LineReader(int fd, std::size_t limit = defaultLimit) : fd_(fd), limit_(limit) {}

  // The next line, or nothing at the end of the input or when reading failed (then failed()).
  // Blocks until a whole line has arrived. A line longer than the limit gives empty text and
  // tooLong() is true until the next call.
  std::optional<std::string> next();
  bool failed() const { return failed_; }
  bool tooLong() const { return tooLong_; }
  std::size_t limit() const { return limit_; }

 private:
  bool fill();
  std::string take(std::size_t end);

  int fd_;
  std::size_t limit_;
  std::string buffer_;
  std::size_t start_ = 0;
  std::size_t searched_ = 0;   // where the search for a line's ending goes on
  bool skipLineFeed_ = false;  // the last line ended with a carriage return
  bool skipping_ = false;      // the line under way is too long: its bytes are dropped
  bool tooLong_ = false;
  bool ended_ = false;
  bool failed_ = false;
};

}  // namespace brindlet::AuthoringCLI
