// A 256 KB chip PCM file (the marked form) downloaded through the program's
// download command twice, on a 115200-baud line (8N1: 11520 bytes a second):
// into the in-process chip, whose bytes (framing included) take their line
// time and which stores them at that pace too; and through the real serial
// backend into svchip (from the build's bin folder) on a pseudo-terminal
// whose line takes its time, read back from svchip's report. For each, prints
// the time from the command to its closing message as a ratio to the line
// time of the file's bytes, what the link's framing and waits cost on top
// (goal: at most 1.05, met or MISSED); the processor time spent meanwhile
// (the whole process, with svchip's added for the second), as a share of it;
// and how often the link's waits woke for each block it sent. Ends with
// status 1 when a goal is missed, a chip does not hold the file whole or
// svchip does not start.

#include "app/Globals.h"
#include "app/startup/ui/ChipDownloads.h"
#include "app/startup/ui/frmMDI.h"
#include "chipsim/Chip.h"
#include "chipsim/SimBackend.h"
#include "link/Protocol.h"
#include "link/cTolvane.h"
#include "platform/Prompter.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

constexpr double kLineBytesPerSecond = 115200.0 / 10.0;
constexpr double kGoal = 1.05;

struct Timing
{
    double seconds = 0;
    double cpu = 0;
    quint64 wakeUps = 0;
};

// Processor seconds a process has used so far; 0 when it cannot be read.
double processCpu(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // Past the command name: state, then utime and stime as the 12th and 13th.
    const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return f.size() > 12 ? double(f[11].toLongLong() + f[12].toLongLong()) / double(::sysconf(_SC_CLK_TCK)) : 0;
}

// The download command on COM1 pointed at `device`, the port opened and
// closed around it as the program does.
Timing download(const QByteArray &device, const QString &path, vx::ScriptedPrompter &prompter)
{
    qputenv("VOXMERE_COM1", device);
    Comm->setPortOpen(true);
    Comm->setOutput(QByteArray("\r\x18"));
    prompter.queue(vx::Answer::Ok);
    const quint64 wakeUpsBefore = Comm->wakeUps();
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpuStart = std::clock();
    DownloadFile(path);
    Timing t;
    t.cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    t.seconds = double(timer.nsecsElapsed()) / 1e9;
    t.wakeUps = Comm->wakeUps() - wakeUpsBefore;
    Comm->setPortOpen(false);
    return t;
}

// Prints one run's line; whether its goal was met, the file stored whole.
bool report(const char *chip, const Timing &t, qsizetype bytes, bool stored)
{
    const double line = double(bytes) / kLineBytesPerSecond;
    const double ratio = t.seconds / line;
    const bool met = stored && ratio <= kGoal;
    const double blocks = double((bytes + vx::proto::BlockBytes - 1) / vx::proto::BlockBytes + 1); // the end block too
    std::printf("%s: 256 KB download at 115200 baud: %.2f s, line time %.2f s, ratio %.3f (goal <= %.2f): %s; "
                "processor time %.2f s (%.1f %% of the download; goal < 10 %%), %.1f wake-ups of the link's "
                "waits a block%s\n",
                chip, t.seconds, line, ratio, kGoal, met ? "goal met" : "goal MISSED", t.cpu,
                100.0 * t.cpu / t.seconds, double(t.wakeUps) / blocks,
                stored ? "" : "  FAILED: the chip does not hold the file");
    return met;
}

// svchip's report holds this file as its last chip PCM download, stored.
bool reportHolds(const QByteArray &text, const QByteArray &data)
{
    const QByteArray kind = "download chippcm ";
    QByteArray last;
    for (const QByteArray &line : text.split('\n'))
        if (line.startsWith(kind))
            last = line.trimmed();
    return last == kind + "0 " + QByteArray::number(data.size()) + ' ' +
                       QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    ResetGlobals();
    SerialComm::setProgramName(QStringLiteral("Voxmere"));
    qputenv("VOXMERE_COM1", "sim");
    chipsim::Chip *chip = chipsim::simulatedChip(1);
    chipsim::ChipConfig cfg = chip->config();
    cfg.storeBytesPerSecond = kLineBytesPerSecond;
    cfg.transferLineTime = true;
    chip->setConfig(cfg);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.pcm"));
    // A chip PCM file in the marked form, the one the chip stores (the plain
    // form is refused before a byte is sent): the 16-byte header, samples
    // at 8000 Hz (-126..126) and the end mark, 256 KB in all.
    constexpr int kBytes = 256 * 1024;
    QByteArray samples;
    QRandomGenerator gen(11);
    while (samples.size() < kBytes - 17)
        samples.append(char(gen.bounded(-126, 127)));
    const QByteArray data = chipsim::makeMarkedPcm(78, 1, samples);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        return 1;
    f.close();

    vx::ScriptedPrompter prompter;
    frmMDI main;
    cTolvane link;
    QObject::connect(&link, &cTolvane::PercentDone, &main, &frmMDI::cTolv_PercentDone, Qt::DirectConnection);
    cTolv = &link;
    Comm = link.GetCommObject();
    // The port as the program sets it up.
    Comm->setCommPort(1);
    Comm->setSettings(QStringLiteral("115200,N,8,1"));
    Comm->setOutBufferSize(256);
    Comm->setDTREnable(true);
    Port = 1;
    DownloadTitle = QStringLiteral("SV3420 Download");

    const Timing sim = download("sim", path, prompter);
    bool ok = report("sim", sim, data.size(), chip->lastDownload() == data);

    const QString svchip = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/svchip"));
    QProcess server;
    if (!QFileInfo(svchip).isExecutable()) {
        std::printf("svchip: FAILED: %s is missing (build the project first)\n", qPrintable(svchip));
        ok = false;
    } else {
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start(svchip, {QStringLiteral("--report")});
        const QByteArray device = server.waitForReadyRead(5000) ? server.readLine().trimmed() : QByteArray();
        if (!device.startsWith("/dev/")) {
            std::printf("svchip: FAILED: %s gave no device\n", qPrintable(svchip));
            ok = false;
        } else {
            const double serverCpu = processCpu(server.processId());
            Timing pty = download(device, path, prompter);
            pty.cpu += processCpu(server.processId()) - serverCpu;
            // Ended, svchip reports what it holds once the line is clear.
            server.terminate();
            const bool ended = server.waitForFinished(10000);
            ok = report("svchip", pty, data.size(), ended && reportHolds(server.readAllStandardOutput(), data)) && ok;
        }
    }
    cTolv = nullptr;
    Comm = nullptr;
    return ok ? 0 : 1;
}
