#include "platform/SingleInstance.h"

#include "platform/FileNames.h"

#include <QDir>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx {

SingleInstance::SingleInstance(const QString &program)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    mPath = fileNameBytes(dir + QLatin1Char('/') + program + QStringLiteral(".lock"));
    // The system lock on the file is the instance's: it needs no byte
    // written, so a full disk or a file-size limit cannot take it, and it
    // goes with the process however that ends, so a lock left by a program
    // that died is taken over.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::open(mPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            // No lock can be had here at all: the user still expects the program.
            mFirst = true;
            return;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            ::close(fd);
            mFirst = err != EWOULDBLOCK;
            return;
        }
        // The one that ended meanwhile removed the file it locked: the lock
        // is the file that stands under the name.
        struct stat locked {}, named {};
        if (::fstat(fd, &locked) == 0 && ::stat(mPath.constData(), &named) == 0 && locked.st_dev == named.st_dev &&
            locked.st_ino == named.st_ino) {
            // Who holds it, for a person who looks; a write that fails changes nothing.
            const std::string pid = std::to_string(::getpid()) + '\n';
            if (::ftruncate(fd, 0) == 0)
                (void)!::write(fd, pid.data(), pid.size());
            mFd = fd;
            mFirst = true;
            return;
        }
        ::close(fd);
    }
    mFirst = true;
}

SingleInstance::~SingleInstance()
{
    // Removed while still locked, so the next start never locks a file
    // that is going.
    if (mFd >= 0) {
        ::unlink(mPath.constData());
        ::close(mFd);
    }
}

} // namespace vx
