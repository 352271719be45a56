#pragma once

// svchip as a test's chip: a process serving a pseudo-terminal whose line
// takes its time, reached through the real serial backend. A test points a
// port at device(), may pause and resume the chip (SIGSTOP, SIGCONT), and in
// the end reads back what the chip holds (svchip --report).

#include <QByteArray>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace vxtest {

// What svchip printed when it ended.
struct ChipReport
{
    struct Download
    {
        QByteArray kind; // greeting, dictionary, soundlibrary, chippcm, firmware, other
        int result = -1;
        qint64 size = 0;
        QByteArray sha1;
    };
    struct Play
    {
        qint64 samples = 0;
        qint64 size = 0;
        bool ended = false;
        QByteArray sha1;
    };
    QList<Download> downloads;
    QList<Download> recFiles; // kind holds the tag
    QList<Play> plays;
    int firmwareFirst = -1, firmwareSecond = -1;
    QByteArray spoken;
    qint64 lost = -1;
    bool transferOpen = true;

    // Whether the chip stored these bytes, whole, as its last download of
    // that kind.
    [[nodiscard]] bool stored(const QByteArray &kind, const QByteArray &bytes) const
    {
        const QByteArray want = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
        for (qsizetype i = downloads.size() - 1; i >= 0; --i)
            if (downloads[i].kind == kind)
                return downloads[i].result == 0 && downloads[i].size == bytes.size() && downloads[i].sha1 == want;
        return false;
    }
    // Every transfer that reached its end, as "kind result size".
    [[nodiscard]] QStringList transfers() const
    {
        QStringList out;
        for (const Download &d : downloads)
            out << QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(d.kind)).arg(d.result).arg(d.size);
        return out;
    }
};

inline ChipReport parseChipReport(const QByteArray &text)
{
    ChipReport r;
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> w = line.trimmed().split(' ');
        if (w.size() == 5 && w[0] == "download") {
            r.downloads << ChipReport::Download{w[1], w[2].toInt(), w[3].toLongLong(), w[4]};
        } else if (w.size() == 4 && w[0] == "recfile") {
            r.recFiles << ChipReport::Download{w[1], 0, w[2].toLongLong(), w[3]};
        } else if (w.size() == 5 && w[0] == "play") {
            r.plays << ChipReport::Play{w[1].toLongLong(), w[2].toLongLong(), w[3] == "1", w[4]};
        } else if (w.size() == 3 && w[0] == "firmware") {
            r.firmwareFirst = w[1].toInt(nullptr, 16);
            r.firmwareSecond = w[2].toInt(nullptr, 16);
        } else if (w.size() >= 1 && w[0] == "spoken") {
            r.spoken = QByteArray::fromHex(w.value(1));
        } else if (w.size() == 2 && w[0] == "lost") {
            r.lost = w[1].toLongLong();
        } else if (w.size() == 2 && w[0] == "transfer") {
            r.transferOpen = w[1] != "none";
        }
    }
    return r;
}

class Svchip
{
public:
    // Starts svchip with these options (the line paced, as on a real line,
    // unless they say --no-line-time).
    void start(const QStringList &options = {})
    {
        QStringList all = options + QStringList{QStringLiteral("--report")};
        if (!mLog.isEmpty()) {
            // Into a file: a full pipe would stall the chip.
            mProc.setStandardErrorFile(mLog);
            all << QStringLiteral("--log");
        }
        mProc.start(qEnvironmentVariable("VX_BIN_DIR") + QStringLiteral("/svchip"), all);
        ASSERT_TRUE(mProc.waitForStarted(5000));
        ASSERT_TRUE(mProc.waitForReadyRead(5000));
        mDevice = QString::fromLocal8Bit(mProc.readLine()).trimmed();
        ASSERT_TRUE(mDevice.startsWith(QStringLiteral("/dev/"))) << mDevice.toStdString();
    }
    ~Svchip()
    {
        if (mProc.state() != QProcess::NotRunning) {
            ::kill(pid_t(mProc.processId()), SIGCONT);
            mProc.kill();
            mProc.waitForFinished(2000);
        }
    }

    // Before start(): the chip logs each byte it takes (--log) into this
    // file, so a test can see what reached it last.
    void logInto(const QString &file) { mLog = file; }

    // The last bytes the chip took (the lost ones left out), at most count
    // of them, from the log; empty without logInto().
    [[nodiscard]] QByteArray lastTaken(qsizetype count) const
    {
        QFile f(mLog);
        if (mLog.isEmpty() || !f.open(QIODevice::ReadOnly))
            return {};
        // Each byte is a line of some 30 characters, and the chip's own lines
        // come between: read only the log's end.
        const qint64 from = std::max<qint64>(0, f.size() - qint64(count) * 200 - 4096);
        f.seek(from);
        QList<QByteArray> lines = f.readAll().split('\n');
        if (from > 0 && !lines.isEmpty())
            lines.removeFirst(); // cut
        QByteArray taken;
        for (const QByteArray &l : lines) {
            const QByteArray line = l.trimmed();
            if (line.startsWith("host -> chip @") && !line.endsWith("(lost)"))
                taken.append(char(line.mid(line.lastIndexOf(' ') + 1).toInt(nullptr, 16)));
        }
        return taken.right(count);
    }
    // Waits (at most ms) until the last bytes the chip took are these: the
    // log follows the chip a moment behind.
    [[nodiscard]] bool tookLast(const QByteArray &bytes, int ms = 30000) const
    {
        for (QDeadlineTimer deadline(ms);; QThread::msleep(20)) {
            if (lastTaken(bytes.size()) == bytes)
                return true;
            if (deadline.hasExpired())
                return false;
        }
    }

    [[nodiscard]] const QString &device() const { return mDevice; }
    void pause() { ::kill(pid_t(mProc.processId()), SIGSTOP); }
    void resume() { ::kill(pid_t(mProc.processId()), SIGCONT); }

    // Ends the chip and reads what it held, once the bytes still on the line
    // have reached it.
    ChipReport end()
    {
        resume();
        mProc.terminate();
        EXPECT_TRUE(mProc.waitForFinished(10000));
        return parseChipReport(mProc.readAllStandardOutput());
    }

private:
    QProcess mProc;
    QString mDevice;
    QString mLog;
};

} // namespace vxtest
