/*
 * Checks how NetworkVolumes finds the file system that holds a path and tells network types from
 * local ones. The table cases pass in a fixed mount list, so their results do not depend on the
 * machine, and the type found by the first call is fed to the second. The last test passes no list
 * and asks about real folders.
 */
#include "engine/gridaction/NetworkVolumes.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Text in the form of /proc/self/mountinfo: the mount point is the fifth field and the type
// follows the " - ". The doubled backslash puts a literal \040 in the text, the octal escape for a
// space, which must be undone before comparing. The last line has no separator and must not upset
// the others.
const QByteArray kMountInfo = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                              "30 22 0:25 / /proc rw - proc proc rw\n"
                              "40 22 0:40 / /mnt/share rw shared:5 - nfs4 server:/export rw,vers=4.2\n"
                              "41 40 8:2 / /mnt/share/local rw - ext4 /dev/sda2 rw\n"
                              "42 22 0:42 / /home/me/My\\040Files rw - cifs //nas/files rw\n"
                              "43 22 0:43 / /home/me/remote rw - fuse.sshfs me@host:/ rw\n"
                              "44 22 0:44 / /media/usb rw - vfat /dev/sdb1 rw\n"
                              "45 44 0:45 / /media/usb rw - 9p hostshare rw\n"
                              "malformed line without separator\n";

// A path, the type of the mount that holds it, and whether that type counts as a network one.
struct Case
{
    const char* path;
    const char* type;
    bool network;
};

class NetworkVolumesTable : public ::testing::TestWithParam<Case>
{
};

TEST_P(NetworkVolumesTable, FindsTheMountThatHoldsThePath)
{
    const Case& test = GetParam();
    const QString type = NetworkVolumes::fileSystemTypeForPath(QString::fromUtf8(test.path), kMountInfo);
    EXPECT_EQ(type, QString::fromUtf8(test.type));
    EXPECT_EQ(NetworkVolumes::isNetworkFileSystemType(type), test.network);
}

// The deepest mount wins: /mnt/share/local/a.txt is ext4 although /mnt/share is nfs4. Mount points
// match by whole names, so /mnt/shared belongs to the root. Where two mounts share one point the
// later line hides the earlier, so /media/usb is 9p and not vfat.
INSTANTIATE_TEST_SUITE_P(Mounts,
                         NetworkVolumesTable,
                         ::testing::Values(Case {"/home/me/notes", "ext4", false},
                                           Case {"/mnt/share", "nfs4", true},
                                           Case {"/mnt/share/docs/a.txt", "nfs4", true},
                                           Case {"/mnt/share/local/a.txt", "ext4", false},
                                           Case {"/mnt/shared", "ext4", false},
                                           Case {"/home/me/My Files/report.pdf", "cifs", true},
                                           Case {"/home/me/remote/x", "fuse.sshfs", true},
                                           Case {"/media/usb/photo.jpg", "9p", true}));

TEST(NetworkVolumes, ALocalFolderOfThisMachineIsNoNetworkVolume)
{
    EXPECT_EQ(NetworkVolumes::isOnNetworkVolume(QDir::tempPath()), std::optional<bool>(false));
    // A path that does not exist gives no answer at all, which callers must keep apart from false.
    EXPECT_EQ(NetworkVolumes::isOnNetworkVolume(QDir::tempPath() + "/no such folder here"), std::nullopt);
}

} // namespace
