#pragma once
// Starts this program again as a process of its own: in a new session, with no terminal and
// no standard streams, not a child that this process must wait for.
#include <string>
#include <vector>

namespace brindlet::ApplicationStart {

// True once the program has started with the arguments; false when it couldn't be.
bool startDetached(const std::vector<std::string>& arguments);

}  // namespace brindlet::ApplicationStart
