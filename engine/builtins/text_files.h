#pragma once
// Reading and writing the text files of the Read File and Write File steps.
#include <string>
#include <string_view>

namespace brindlet::TextFiles {

// The whole content of the regular file at path, read as UTF-8 (invalid sequences replaced).
// Anything else (missing, a folder, a pipe or a device that could block forever, no
// permission) throws BrindletError "Couldn't read <path>".
std::string read(const std::string& path);

// With `append` and an existing file: adds the bytes at its end. Otherwise makes the missing
// folders above path and replaces the file whole (atomically), keeping its permissions; a new
// file gets what the person's file mode mask allows, and a link to a file stays a link.
// Throws BrindletError with the file system's reason; a failed write leaves the old content.
void write(const std::string& path, std::string_view bytes, bool append);

}  // namespace brindlet::TextFiles
