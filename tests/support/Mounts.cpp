/*
 * Mounts a size-limited tmpfs on a folder and fills it, so that writes to the folder run out of
 * space. Setup failures are recorded as a reason in why_ instead of being thrown. The destructor
 * unmounts only when the mount succeeded.
 */
#include "support/Mounts.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

SmallDisk::SmallDisk(const QString& folder, int megabytes) : folder_(folder)
{
    if (geteuid() != 0) {
        why_ = QStringLiteral("a small full disk needs the superuser to mount it; not run as the superuser");
        return;
    }
    QDir().mkpath(folder);
    // For example, 4 megabytes gives the option string "size=4m".
    const QByteArray options = "size=" + QByteArray::number(megabytes) + "m";
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) != 0) {
        why_ = QStringLiteral("mounting a small tmpfs failed: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    mounted_ = true;
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH unmounts even while files on the disk are still open.
    if (mounted_)
        ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
}

void SmallDisk::Fill() const
{
    const int fd = ::open(QFile::encodeName(QDir(folder_).filePath(QStringLiteral("filler"))).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const QByteArray block(4096, 'x');
    // Whole 4096-byte blocks are written until a write returns 0 or -1. The single-byte loop after
    // this one then takes up whatever room is left that is smaller than a block.
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    // The last few bytes of a block, too.
    while (::write(fd, block.constData(), 1) > 0) {
    }
    ::close(fd);
}
