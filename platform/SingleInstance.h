#pragma once

#include <QByteArray>
#include <QString>

namespace vx {

// Holds a per-user lock for the life of the program, so that a second start
// of the same program can tell that the first runs. A lock left by a program
// that died is taken over. Where no lock can be had at all (a folder that
// takes no file), the program starts as the only one.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &program);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when no other instance holds the lock.
    [[nodiscard]] bool isFirst() const { return mFirst; }

private:
    QByteArray mPath;
    int mFd = -1;
    bool mFirst = false;
};

} // namespace vx
