#pragma once
// Reading and writing the text files of the Read File and Write File steps.
#include <cstddef>
#include <string>
#include <string_view>

namespace brindlet::TextFiles {

// The most read() takes: a file's text becomes a value that runs may keep (a variable, a global),
// and the stores must still be able to read back what they write.
inline constexpr std::size_t maxReadBytes = std::size_t{16} << 20;

// The whole content of the regular file at path, read as UTF-8 (invalid sequences replaced).
// Anything else (missing, a folder, a pipe or a device that could block forever, no
// permission) throws BrindletError "Couldn't read <path>"; a file larger than maxReadBytes
// "Couldn't read <path>: it is larger than 16 MB, the most Read File takes".
std::string read(const std::string& path);

// With `append` and an existing file: adds the bytes at its end. Otherwise makes the missing
// folders above path and replaces the file whole (atomically), keeping its permissions; a new
// file gets what the person's file mode mask allows, and a link to a file stays a link.
// Throws BrindletError with the file system's reason; a failed write leaves the old content.
void write(const std::string& path, std::string_view bytes, bool append);

}  // namespace brindlet::TextFiles
