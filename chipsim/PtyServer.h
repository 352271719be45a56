#pragma once

// Serves a Chip on a pseudo-terminal: the host opens slavePath() like any
// serial device. The speed of each byte is read from the terminal settings
// the host set; the host's DTR cannot be seen on a pseudo-terminal, so the
// chip takes it as on. The host's bytes reach the chip at the line's pace
// (10 bits each at the host's speed), as on a real line, unless that is
// turned off.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>

class QSocketNotifier;

namespace chipsim {

class Chip;

class PtyServer : public QObject
{
    Q_OBJECT

public:
    explicit PtyServer(Chip *chip, QObject *parent = nullptr);
    ~PtyServer() override;

    // Opens the pseudo-terminal; false with errorString() when it failed.
    bool start();
    [[nodiscard]] QString slavePath() const { return mSlavePath; }
    [[nodiscard]] QString errorString() const { return mError; }
    // Whether the host's bytes take their line time (on unless turned off);
    // off, they reach the chip as soon as they are read.
    void setLineTime(bool on) { mLineTime = on; }
    // Whether every byte read from the host has reached the chip.
    [[nodiscard]] bool lineClear() const { return mLine.empty(); }

private:
    struct OnTheLine
    {
        QByteArray bytes;
        int baud = 0;
        double arrived = 0.0;
    };
    void readHost();
    void passLine();
    void writeHost(const QByteArray &bytes, int baud);
    [[nodiscard]] int hostBaud() const;

    Chip *mChip;
    int mMaster = -1;
    int mSlaveKeep = -1; // keeps the slave side alive between host opens
    QSocketNotifier *mNotifier = nullptr;
    QString mSlavePath;
    QString mError;
    bool mLineTime = true;
    std::deque<OnTheLine> mLine; // read from the host, not through the line yet
    qsizetype mOnLine = 0;       // their bytes
    mutable int mLastBaud = 9600; // the speed of the last host on the line
    double mLineFreeAt = 0.0;
    QElapsedTimer mClock;
    QTimer mLineTimer;
};

} // namespace chipsim
