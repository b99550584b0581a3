#pragma once
// Failures of the file system as a person reads them: what could not be done, then the
// system's own reason ("Couldn't move “a” to “b”: Permission denied").
#include <string>
#include <string_view>

namespace brindlet {

[[noreturn]] void throwFileSystemError(std::string_view whatFailed, int error);

}  // namespace brindlet
