#pragma once
// Drives as the mount table shows them: what is mounted under /media, /run/media or /mnt
// (removable disks, network shares, disk images) counts as a drive.
#include <string>
#include <string_view>
#include <vector>

#include "base/time.h"
#include "model/run_record.h"

namespace brindlet::Drives {

// The mount points of drives in a mount table in the form of /proc/<pid>/mountinfo, in its
// order, with the table's escapes (\040 for a space ...) decoded; each mount point once.
std::vector<std::string> mountPoints(std::string_view mountinfo);

// A drive's name: the last component of its mount point.
std::string name(std::string_view mountPoint);

// "volume" events from one reading of the drives' mount points to the next: first those
// ejected, then those connected, each in the order of its reading.
std::vector<TriggerEvent> changes(const std::vector<std::string>& before,
                                  const std::vector<std::string>& after, Timestamp at);

}  // namespace brindlet::Drives
