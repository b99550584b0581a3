#include "base/uuid.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/random.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "base/brindlet_error.h"
#include "text/ascii.h"

namespace brindlet {
namespace {

constexpr std::string_view hexDigits = "0123456789ABCDEF";
// Where the hyphens stand in the text form.
constexpr bool isHyphenPosition(std::size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

// Fills the buffer from the kernel's random source, falling back to /dev/urandom where
// getrandom is unavailable.
void fillRandom(std::uint8_t* buffer, std::size_t size) {
  std::size_t filled = 0;
  while (filled < size) {
    ssize_t n = getrandom(buffer + filled, size - filled, 0);
    if (n > 0) {
      filled += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  if (filled == size) return;

  int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw BrindletError::message(std::strerror(errno));
  while (filled < size) {
    ssize_t n = read(fd, buffer + filled, size - filled);
    if (n > 0) {
      filled += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      int error = n < 0 ? errno : EIO;
      close(fd);
      throw BrindletError::message(std::strerror(error));
    }
  }
  close(fd);
}

// Bumped in the child of every fork, so that a child never hands out the identifiers its
// parent's buffered random bytes would also give.
std::atomic<unsigned> forkGeneration{0};

// Random bytes drawn from the kernel a few hundred at a time, one buffer per thread.
class RandomBuffer {
 public:
  void take(std::uint8_t* out, std::size_t size) {
    [[maybe_unused]] static const int watchingForks =
        pthread_atfork(nullptr, nullptr, [] { forkGeneration.fetch_add(1, std::memory_order_relaxed); });
    const unsigned generation = forkGeneration.load(std::memory_order_relaxed);
    if (generation != generation_) {
      generation_ = generation;
      used_ = bytes_.size();
    }
    if (bytes_.size() - used_ < size) {
      fillRandom(bytes_.data(), bytes_.size());
      used_ = 0;
    }
    std::memcpy(out, bytes_.data() + used_, size);
    // Bytes handed out are not kept.
    std::memset(bytes_.data() + used_, 0, size);
    used_ += size;
  }

 private:
  std::array<std::uint8_t, 512> bytes_{};
  std::size_t used_ = bytes_.size();
  unsigned generation_ = 0;
};

}  // namespace

Uuid Uuid::random() {
  thread_local RandomBuffer buffer;
  Bytes bytes;
  buffer.take(bytes.data(), bytes.size());
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return Uuid(bytes);
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
  if (text.size() != 36) return std::nullopt;
  Bytes bytes{};
  std::size_t nibble = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (isHyphenPosition(i)) {
      if (text[i] != '-') return std::nullopt;
      continue;
    }
    int value = text::hexDigitValue(text[i]);
    if (value < 0) return std::nullopt;
    bytes[nibble / 2] =
        static_cast<std::uint8_t>(bytes[nibble / 2] | (nibble % 2 == 0 ? value << 4 : value));
    ++nibble;
  }
  return Uuid(bytes);
}

std::string Uuid::string() const {
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < bytes_.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    text.push_back(hexDigits[bytes_[i] >> 4]);
    text.push_back(hexDigits[bytes_[i] & 0x0F]);
  }
  return text;
}

}  // namespace brindlet

std::size_t std::hash<brindlet::Uuid>::operator()(const brindlet::Uuid& id) const noexcept {
  const auto& bytes = id.bytes();
  return std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
