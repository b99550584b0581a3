/*
 * Joins what failed and the text for an errno value into one BrindletError message.
 */
#include "builtins/file_system_error.h"

#include <system_error>

#include "base/brindlet_error.h"

namespace brindlet {

void throwFileSystemError(std::string_view whatFailed, int error) {
  throw BrindletError::message(std::string(whatFailed) + ": " + std::generic_category().message(error));
}

}  // namespace brindlet
