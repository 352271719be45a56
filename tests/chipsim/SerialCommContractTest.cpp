// One contract for the serial object, run against each backend: the
// in-process emulator and a real serial device (a pseudo-terminal served by
// the emulator).
#include "Rig.h"

#include "chipsim/Chip.h"
#include "chipsim/SimBackend.h"
#include "chipsim/PtyServer.h"
#include "link/SerialComm.h"
#include "link/cTolvane.h"
#include "platform/Settings.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <fcntl.h>
#include <stdlib.h>

using namespace linktest;

namespace {

enum class Backend { Emulator, PseudoTerminal };

class SerialContract : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::Emulator) {
            SerialComm::setProgramName(QStringLiteral("Voxmere"));
            qputenv("VOXMERE_COM4", "sim");
            chipsim::resetSimulatedChips();
            chip = chipsim::simulatedChip(4);
        } else {
            own = std::make_unique<chipsim::Chip>();
            server = std::make_unique<chipsim::PtyServer>(own.get());
            ASSERT_TRUE(server->start()) << server->errorString().toStdString();
            qputenv("VOXMERE_COM4", server->slavePath().toLocal8Bit());
            chip = own.get();
        }
        ASSERT_NE(chip, nullptr);
        comm.setCommPort(4);
        comm.setSettings(QStringLiteral("115200,N,8,1"));
        comm.setInputMode(SerialComm::comInputModeBinary);
        comm.setDTREnable(true);
        comm.setPortOpen(true);
        QObject::connect(&comm, &SerialComm::CommEvent, [this] { ++events; });
    }
    void TearDown() override { comm.setPortOpen(false); }

    void probe() { comm.setOutput("\r\x18" + C + "99i" + NUL); }

    SerialComm comm;
    chipsim::Chip *chip = nullptr;
    std::unique_ptr<chipsim::Chip> own;
    std::unique_ptr<chipsim::PtyServer> server;
    int events = 0;
};

} // namespace

TEST_P(SerialContract, ProbeReplyArrivesThroughCommEvent)
{
    EXPECT_TRUE(comm.PortOpen());
    EXPECT_TRUE(comm.CTSHolding());
    EXPECT_EQ(chipsim::emulatorOf(comm) != nullptr, GetParam() == Backend::Emulator);
    comm.setRThreshold(1);
    probe();
    EXPECT_EQ(events, 0) << "never raised from inside a write";
    ASSERT_TRUE(pumpUntil([&] { return events > 0; }));
    EXPECT_EQ(comm.InBufferCount(), 1);
    EXPECT_EQ(comm.Input(), QByteArray(1, 99));
    EXPECT_EQ(comm.InBufferCount(), 0);
}

TEST_P(SerialContract, CommEventOnlyAtTheThreshold)
{
    comm.setRThreshold(0);
    probe();
    ASSERT_TRUE(pumpUntil([&] { return comm.InBufferCount() == 1; }));
    pump(0.05);
    EXPECT_EQ(events, 0) << "RThreshold 0 raises no events";

    comm.setInBufferCount(0);
    comm.setRThreshold(2);
    probe();
    ASSERT_TRUE(pumpUntil([&] { return comm.InBufferCount() == 1; }));
    pump(0.05);
    EXPECT_EQ(events, 0) << "one byte is below the threshold of two";
    comm.setOutput(C + "99i" + NUL);
    ASSERT_TRUE(pumpUntil([&] { return events > 0; }));
    EXPECT_EQ(comm.InBufferCount(), 2);

    // InputLen limits one read; InBufferCount = 0 discards the rest.
    comm.setInputLen(1);
    EXPECT_EQ(comm.Input(), QByteArray(1, 99));
    EXPECT_EQ(comm.InBufferCount(), 1);
    comm.setInBufferCount(0);
    EXPECT_EQ(comm.InBufferCount(), 0);
    EXPECT_TRUE(comm.Input().isEmpty());
}

TEST_P(SerialContract, BeyondInBufferSizeTheOldestBytesGiveWay)
{
    // A chip that sends more than the buffer holds before the program reads.
    chipsim::ChipFaults f;
    f.junkBeforeReply = QByteArray(40, 'j');
    chip->setFaults(f);
    comm.setInBufferSize(16);
    comm.setRThreshold(1);
    probe();
    ASSERT_TRUE(pumpUntil([&] { return events > 0; }));
    pump(0.05);
    EXPECT_EQ(comm.InBufferCount(), 16);
    EXPECT_TRUE(comm.takeOverrun()) << "the receive handler learns of the loss";
    EXPECT_FALSE(comm.takeOverrun());
    EXPECT_EQ(comm.Input(), QByteArray(15, 'j') + char(99)) << "the newest bytes stay";

    chip->setFaults({});
    probe();
    ASSERT_TRUE(pumpUntil([&] { return comm.InBufferCount() == 1; }));
    EXPECT_FALSE(comm.takeOverrun()) << "a reply that fits is no overrun";
}

TEST_P(SerialContract, RepliesAtTheWrongSpeedAreLost)
{
    chipsim::ChipFaults f;
    f.stuckAt9600 = true;
    chip->setFaults(f);
    probe();
    pump(0.2);
    EXPECT_EQ(comm.InBufferCount(), 0);
    comm.setSettings(QStringLiteral("9600,N,8,1"));
    EXPECT_EQ(comm.baudRate(), 9600);
    probe();
    ASSERT_TRUE(pumpUntil([&] { return comm.InBufferCount() > 0; }));
    EXPECT_EQ(comm.Input(), QByteArray(1, 99));
    // The chip saw the first probe's bytes at 115200 and lost them.
    bool lostFast = false;
    for (const chipsim::LoggedByte &b : chip->byteLog())
        lostFast |= b.baud == 115200 && !b.accepted;
    EXPECT_TRUE(lostFast);
}

TEST_P(SerialContract, PropertiesRefuseWhatTheyCannotTake)
{
    EXPECT_THROW(comm.setSettings(QStringLiteral("fast")), LinkError);
    EXPECT_THROW(comm.setSettings(QStringLiteral("9600,X,8,1")), LinkError);
    EXPECT_EQ(comm.Settings(), QStringLiteral("115200,N,8,1"));
    try {
        comm.setCommPort(2);
        FAIL() << "changing the port of an open port";
    } catch (const LinkError &e) {
        EXPECT_EQ(e.number(), LinkError::PortAlreadyOpen);
    }
    EXPECT_THROW(comm.setPortOpen(true), LinkError);
    comm.setPortOpen(false);
    EXPECT_FALSE(comm.CTSHolding());
    EXPECT_TRUE(comm.Input().isEmpty());
    try {
        comm.setOutput(QByteArray("x"));
        FAIL() << "writing to a closed port";
    } catch (const LinkError &e) {
        EXPECT_EQ(e.number(), LinkError::PortNotOpen);
        EXPECT_FALSE(e.description().isEmpty());
    }
    comm.setPortOpen(true); // reopens on the same chip
    probe();
    EXPECT_TRUE(pumpUntil([&] { return comm.InBufferCount() == 1; }));
}

// The line takes its time: a write returns only once no more than
// OutBufferSize bytes wait for the line, and a change of speed waits until
// they are through, so the chip takes every one at the old speed.
TEST_P(SerialContract, AtMostTheOutBufferWaitsAndTheSpeedChangesOnceItIsThrough)
{
    const struct
    {
        int baud;
        int bytes;
        int piece; // as the program writes them: whole, send-path slices, link blocks
    } rows[] = {{9600, 1000, 1000}, {9600, 1000, 8}, {115200, 6000, 6000}, {115200, 6000, 130}};
    comm.setOutBufferSize(256);
    int speed = 115200;
    for (const auto &row : rows) {
        SCOPED_TRACE(::testing::Message() << row.baud << " baud, " << row.bytes << " bytes by " << row.piece);
        // The chip forgets its speed and takes the next CR's.
        comm.setOutput("\x18" + C + "7h" + NUL);
        comm.setSettings(QStringLiteral("%1,N,8,1").arg(row.baud));
        comm.setOutput(QByteArray("\r"));
        ASSERT_TRUE(pumpUntil([&] { return chip->lineBaud() == row.baud; }));
        chip->clearLogs();
        const QByteArray data(row.bytes, '\x1e'); // the store prefix: no effect live
        QElapsedTimer took;
        took.start();
        for (int at = 0; at < row.bytes; at += row.piece)
            comm.setOutput(data.mid(at, row.piece));
        const double lineSeconds = (row.bytes - comm.OutBufferSize()) * 10.0 / row.baud;
        if (GetParam() == Backend::PseudoTerminal) {
            EXPECT_GE(took.nsecsElapsed() / 1e9, 0.9 * lineSeconds) << "the writes ran ahead of the line";
        }
        speed = row.baud == 9600 ? 115200 : 9600;
        comm.setSettings(QStringLiteral("%1,N,8,1").arg(speed));
        ASSERT_TRUE(pumpUntil([&] { return chip->byteLog().size() >= row.bytes; }));
        qsizetype lost = 0;
        for (const chipsim::LoggedByte &b : chip->byteLog())
            lost += b.accepted ? 0 : 1;
        EXPECT_EQ(lost, 0) << "bytes went at the new speed";
        if (GetParam() == Backend::PseudoTerminal) {
            const double spread = chip->byteLog().constLast().time - chip->byteLog().constFirst().time;
            EXPECT_GE(spread, 0.9 * (row.bytes - 1) * 10.0 / row.baud) << "the chip took them faster than the line";
        }
        comm.setSettings(QStringLiteral("%1,N,8,1").arg(row.baud));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SerialContract,
                         ::testing::Values(Backend::Emulator, Backend::PseudoTerminal),
                         [](const auto &info) {
                             return info.param == Backend::Emulator ? std::string("Emulator")
                                                                    : std::string("PseudoTerminal");
                         });

TEST(SerialComm, PortNumbersMapToDevices)
{
    SerialComm::setProgramName(QStringLiteral("Voxmere"));
    qunsetenv("VOXMERE_COM9");
    EXPECT_EQ(SerialComm::deviceFor(9), QStringLiteral("/dev/ttyS8"));
    SaveSetting(QStringLiteral("Voxmere"), QStringLiteral("Ports"), QStringLiteral("COM9"), QStringLiteral("/dev/ttyACM0"));
    EXPECT_EQ(SerialComm::deviceFor(9), QStringLiteral("/dev/ttyACM0"));
    qputenv("VOXMERE_COM9", "/dev/ttyUSB0");
    EXPECT_EQ(SerialComm::deviceFor(9), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(chipsim::simulatedChip(9), nullptr);
    qputenv("VOXMERE_COM9", "sim:SV3410");
    chipsim::Chip *chip = chipsim::simulatedChip(9);
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->config().model, chipsim::Model::SV3410);
    EXPECT_EQ(chipsim::simulatedChip(9), chip) << "one chip per port for the program's life";
    qunsetenv("VOXMERE_COM9");

    SerialComm comm;
    comm.setCommPort(9);
    comm.setPortOpen(false); // closing a closed port does nothing
    qputenv("VOXMERE_COM9", "/nonexistent/tty");
    try {
        comm.setPortOpen(true);
        FAIL() << "opening a missing device";
    } catch (const LinkError &e) {
        EXPECT_EQ(e.number(), LinkError::InvalidPortNumber);
    }
    EXPECT_FALSE(comm.PortOpen());
    SerialComm::setProgramName(QStringLiteral("Voxmere"));
    qunsetenv("VOXMERE_COM9");
}

// A line that takes nothing (the far end stopped reading) fails a transfer
// within the write timeout, however much the system would still queue; the
// abandon block still follows the whole blocks already written, and the port
// still closes.
TEST(SerialComm, AWriteTheLineDoesNotTakeFailsInTime)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    SerialComm::setProgramName(QStringLiteral("Voxmere"));
    qputenv("VOXMERE_COM5", ::ptsname(master));
    cTolvane lib;
    SerialComm &comm = *lib.GetCommObject();
    comm.setCommPort(5);
    comm.setSettings(QStringLiteral("4000000,N,8,1")); // what the system queues is on the line at once
    comm.setOutBufferSize(256);
    comm.setWriteTimeout(0.3);
    comm.setPortOpen(true);
    const QString path = writeFile(QStringLiteral("long.pcm"), chipsim::makeMarkedPcm(78, 1, QByteArray(200001, 'x')));
    try {
        lib.DownloadToChip(path);
        FAIL() << "200 KB went into a line that takes nothing";
    } catch (const LinkError &e) {
        EXPECT_EQ(e.number(), LinkError::NotReady);
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("The chip is not ready to receive"))) << e.what();
    }
    EXPECT_GT(comm.OutBufferCount(), 0);
    EXPECT_FALSE(comm.waitForSent());

    // What reaches the far end once it reads: the query, whole blocks, then
    // the abandon block and nothing more.
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    QByteArray got;
    pumpUntil([&] {
        char buffer[4096];
        for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
            got.append(buffer, int(n));
        return comm.OutBufferCount() == 0;
    });
    ASSERT_TRUE(got.startsWith(C + "31?"));
    qsizetype at = 8;
    while (at < got.size() && quint8(got[at]) >= 1 && quint8(got[at]) <= 128)
        at += 1 + quint8(got[at]);
    EXPECT_EQ(at, got.size() - 1) << "the blocks end where the abandon block stands";
    EXPECT_EQ(quint8(got.back()), 0xFF);

    // A close waits for what is still to go, while the far end reads.
    comm.queueOutput(QByteArray(64 * 1024, 'y')); // more than the system holds
    got.clear();
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        char buffer[4096];
        for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
            got.append(buffer, int(n));
    });
    reader.start(1);
    comm.setPortOpen(false);
    EXPECT_FALSE(comm.PortOpen());
    pumpUntil([&] { return got.size() >= 64 * 1024; }, 2.0);
    EXPECT_EQ(got.size(), 64 * 1024) << "what waited was dropped at the close";
    ::close(master);
    qunsetenv("VOXMERE_COM5");
}

TEST(SerialComm, EmulatorCtsFollowsDtr)
{
    SerialComm::setProgramName(QStringLiteral("Voxmere"));
    qputenv("VOXMERE_COM8", "sim");
    SerialComm comm;
    comm.setCommPort(8);
    comm.setPortOpen(true);
    EXPECT_FALSE(comm.CTSHolding()) << "the chip's CTS stays off until DTR is on";
    comm.setDTREnable(true);
    EXPECT_TRUE(comm.CTSHolding());
    comm.setPortOpen(false);
    qunsetenv("VOXMERE_COM8");
}
