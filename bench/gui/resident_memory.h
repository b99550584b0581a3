#pragma once
// The process's resident memory, read from /proc, for the benchmarks that report it.
#include <charconv>
#include <fstream>
#include <string>

namespace brindlet {

// VmRSS in MiB, or 0 where /proc doesn't give it.
inline double residentMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) != 0) continue;
    const std::size_t digits = line.find_first_of("0123456789");
    long kibibytes = 0;
    if (digits != std::string::npos) std::from_chars(line.data() + digits, line.data() + line.size(), kibibytes);
    return static_cast<double>(kibibytes) / 1024.0;
  }
  return 0;
}

}  // namespace brindlet
