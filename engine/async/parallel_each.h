#pragma once
// Work that is the same for every index and independent between them, shared among a few
// threads (the caller's among them) when there is enough of it to be worth starting them:
//   parallelEach(files.size(), 64, [&](std::size_t i) { readings[i] = read(files[i]); });
#include <cstddef>
#include <functional>

namespace brindlet {

// Calls `each(i)` once for every i below `count` and returns when every call has returned; a
// thread beyond the caller's is started for each further `perThread` indices, as many as the
// processor has cores and at most 8. The first exception a call throws is thrown here once the
// others have ended; indices not yet started are then left out.
void parallelEach(std::size_t count, std::size_t perThread, const std::function<void(std::size_t)>& each);

}  // namespace brindlet
