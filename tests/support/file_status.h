#pragma once
// What the file system says of a path, for tests that check how files were written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace brindlet::testing {

inline struct stat statusOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info;
}

// The permission bits, as chmod takes them.
inline mode_t modeOf(const std::filesystem::path& path) { return statusOf(path).st_mode & 07777; }

}  // namespace brindlet::testing
