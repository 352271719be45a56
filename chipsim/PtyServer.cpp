#include "chipsim/PtyServer.h"

#include "chipsim/Chip.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cmath>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace chipsim {

namespace {

int speedOf(speed_t s)
{
    switch (s) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    case B230400: return 230400;
    default: return 9600;
    }
}

} // namespace

PtyServer::PtyServer(Chip *chip, QObject *parent) : QObject(parent), mChip(chip)
{
    mClock.start();
    mLineTimer.setSingleShot(true);
    mLineTimer.setTimerType(Qt::PreciseTimer);
    connect(&mLineTimer, &QTimer::timeout, this, &PtyServer::passLine);
}

PtyServer::~PtyServer()
{
    delete mNotifier;
    if (mSlaveKeep >= 0)
        ::close(mSlaveKeep);
    if (mMaster >= 0)
        ::close(mMaster);
}

bool PtyServer::start()
{
    mMaster = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (mMaster < 0 || ::grantpt(mMaster) != 0 || ::unlockpt(mMaster) != 0) {
        mError = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const char *name = ::ptsname(mMaster);
    if (!name) {
        mError = QStringLiteral("no pseudo-terminal name");
        return false;
    }
    mSlavePath = QString::fromLocal8Bit(name);
    // Holding the slave open keeps the master readable (no hang-up) while no
    // host has the device open.
    mSlaveKeep = ::open(name, O_RDWR | O_NOCTTY);
    termios t{};
    if (mSlaveKeep >= 0 && ::tcgetattr(mSlaveKeep, &t) == 0) {
        ::cfmakeraw(&t);
        // No speed while no host has the line: a host that closes it puts
        // this back, and bytes it wrote before still come at its speed.
        ::cfsetispeed(&t, B0);
        ::cfsetospeed(&t, B0);
        ::tcsetattr(mSlaveKeep, TCSANOW, &t);
    }
    ::fcntl(mMaster, F_SETFL, ::fcntl(mMaster, F_GETFL) | O_NONBLOCK);
    mNotifier = new QSocketNotifier(mMaster, QSocketNotifier::Read);
    connect(mNotifier, &QSocketNotifier::activated, this, &PtyServer::readHost);
    connect(mChip, &Chip::transmit, this, &PtyServer::writeHost);
    // No modem lines on a pseudo-terminal: the host's DTR is taken as on.
    mChip->setDtr(true);
    return true;
}

int PtyServer::hostBaud() const
{
    // The master sees the terminal settings the host made on its side.
    termios t{};
    if (::tcgetattr(mSlaveKeep >= 0 ? mSlaveKeep : mMaster, &t) != 0)
        return 9600;
    if (::cfgetospeed(&t) != B0)
        mLastBaud = speedOf(::cfgetospeed(&t));
    return mLastBaud;
}

namespace {

// Bytes read this much late (the emulator's own scheduling) still keep
// their place on the line.
constexpr double kReadSlack = 0.02;
// What the line holds before the host's writes stop going through, as a
// serial port's transmit queue holds (a page): beyond it, the bytes wait in
// the pseudo-terminal and then in the host's own buffer.
constexpr qsizetype kLineQueue = 4096;

} // namespace

void PtyServer::readHost()
{
    // Read as soon as they come, so each byte keeps the speed the host sent
    // it at, up to what the line holds.
    char buffer[4096];
    for (;;) {
        const qsizetype room = mLineTime ? std::min<qsizetype>(sizeof buffer, kLineQueue - mOnLine) : sizeof buffer;
        if (room <= 0) {
            mNotifier->setEnabled(false); // until the line has room again
            break;
        }
        const ssize_t n = ::read(mMaster, buffer, size_t(room));
        if (n <= 0)
            break;
        if (!mLineTime) {
            mChip->receive(QByteArray(buffer, int(n)), hostBaud());
        } else {
            mLine.push_back({QByteArray(buffer, int(n)), hostBaud(), double(mClock.nsecsElapsed()) / 1e9});
            mOnLine += n;
        }
    }
    passLine();
}

// Hands the chip the bytes whose line time is over; the rest waits.
void PtyServer::passLine()
{
    const double now = double(mClock.nsecsElapsed()) / 1e9;
    while (!mLine.empty()) {
        OnTheLine &head = mLine.front();
        const double start = std::max(mLineFreeAt, head.arrived - kReadSlack);
        const double perByte = 10.0 / head.baud;
        const qsizetype through = std::min<qsizetype>(head.bytes.size(), qsizetype((now - start) / perByte));
        if (through <= 0) {
            mLineTimer.start(std::max(1, int(std::ceil((start + perByte - now) * 1000.0))));
            break;
        }
        mLineFreeAt = start + double(through) * perByte;
        const QByteArray bytes = head.bytes.left(through);
        const int baud = head.baud;
        head.bytes.remove(0, through);
        mOnLine -= through;
        if (head.bytes.isEmpty())
            mLine.pop_front();
        mChip->receive(bytes, baud);
    }
    if (!mNotifier->isEnabled() && mOnLine < kLineQueue)
        mNotifier->setEnabled(true); // what waits in the pseudo-terminal comes on
}

void PtyServer::writeHost(const QByteArray &bytes, int baud)
{
    // Bytes sent at another speed than the host listens at arrive as noise:
    // the host hears nothing it can use.
    if (baud != hostBaud())
        return;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::write(mMaster, bytes.constData() + at, size_t(bytes.size() - at));
        if (n <= 0) {
            if (errno == EAGAIN) {
                ::usleep(1000);
                continue;
            }
            return;
        }
        at += n;
    }
}

} // namespace chipsim

