// Drives read from the mount table, and what their coming and going reports.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "state/drives.h"

namespace brindlet {
namespace {

// A fixed time, handed to changes() and to the expected events, lets whole events be compared for
// equality.
const Timestamp driveTime = Timestamp(std::chrono::seconds(1'700'000'000));

// Mount table rows carry the mount point in their fifth field, with special characters as octal
// escapes: \040 is a space and \134 a backslash. The doubled backslashes here are C++ escaping.
constexpr const char* table =
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "40 22 8:17 / /media/anna/My\\040Disk rw shared:5 - vfat /dev/sdb1 rw\n"
    "41 22 0:50 / /run/media/anna/Back\\134up rw shared:6 - exfat /dev/sdc1 rw\n"
    "42 22 0:51 / /mnt/Backup rw shared:7 - tmpfs tmpfs rw\n"
    "43 22 0:52 / /mnt rw shared:8 - tmpfs tmpfs rw\n"
    "44 22 0:53 / /mediabox rw shared:9 - tmpfs tmpfs rw\n"
    "45 22 0:51 / /mnt/Backup rw shared:10 - tmpfs tmpfs rw\n";

// "/" and "/mnt" are left out because a drive must lie below a drive folder, and "/mediabox"
// because it only shares the letters of "/media". "/mnt/Backup" is mounted twice but listed once,
// and table order is kept.
TEST(Drives, MountPointsBelowTheDriveFoldersWithEscapesDecoded) {
  EXPECT_EQ(Drives::mountPoints(table),
            (std::vector<std::string>{"/media/anna/My Disk", "/run/media/anna/Back\\up",
                                      "/mnt/Backup"}));
  EXPECT_EQ(Drives::name("/media/anna/My Disk"), "My Disk");
}

// "/mnt/Kept" is in both lists and reports nothing; ejections come before connections.
TEST(Drives, EjectedThenConnectedWithNameAndPath) {
  const std::vector<TriggerEvent> events =
      Drives::changes({"/media/a/Old", "/mnt/Kept"}, {"/mnt/Kept", "/media/a/New"}, driveTime);
  EXPECT_EQ(events,
            (std::vector{
                TriggerEvent("volume",
                             {{"event", "ejected"}, {"name", "Old"}, {"path", "/media/a/Old"}}, driveTime),
                TriggerEvent("volume",
                             {{"event", "connected"}, {"name", "New"}, {"path", "/media/a/New"}},
                             driveTime)}));
}

}  // namespace
}  // namespace brindlet
