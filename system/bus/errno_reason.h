#pragma once
// What sd-bus means by a failed call's result, which is a negated errno.
#include <cstring>
#include <string>

namespace brindlet {

inline std::string errnoReason(int negativeErrno) { return std::strerror(-negativeErrno); }

}  // namespace brindlet
