// The program as started from a shell: a second start without files ends
// at once; files on the command line are sent through svchip and arrive
// whole, and the program ends.
#include "tolvane/TolvanePrefs.h"

#include "chipsim/Chip.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"
#include "tests/support/Bytes.h"
#include "tests/support/Files.h"
#include "tests/support/Svchip.h"
#include "tests/support/TestEnv.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

QString binary(const char *name) { return QString::fromLocal8Bit(qgetenv("VX_BIN_DIR")) + QLatin1Char('/') + QLatin1String(name); }

const QByteArray kSessionEnd("\r\x01" "7h\0", 5);

enum class Kind { Pcm, Dictionary };

// A file on the command line, by its kind and about its length.
struct FileSpec
{
    Kind kind;
    int bytes;
};

// One run of the program: the speed it is set to, and the files it is given.
struct QueueRow
{
    const char *name;
    int baudRate; // the setting: 10 is 115200, 6 is 9600
    std::vector<FileSpec> files;
};

void PrintTo(const QueueRow &row, std::ostream *os) { *os << row.name; }

// A marked chip PCM file (tag given) or a compiled dictionary of about that
// many bytes, every byte value in it.
QByteArray fileOf(const FileSpec &spec, quint16 tag)
{
    QByteArray body;
    for (int i = 0; i < spec.bytes - 24; ++i)
        body.append(char(i * 13 + tag));
    return spec.kind == Kind::Pcm ? chipsim::makeMarkedPcm(78, tag, body) : vxtest::dictionaryOf(body);
}

class ProgramOnTheLine : public ::testing::TestWithParam<QueueRow>
{
};

} // namespace

TEST(Program, SecondStartWithoutFilesEndsAtOnce)
{
    vx::SingleInstance first(tolv::appName());
    ASSERT_TRUE(first.isFirst());
    QProcess second;
    second.start(binary("Tolvane"), {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
}

TEST(Program, AFileThatDidNotGoInEndsWithStatusOne)
{
    // Nothing to send, so no chip is needed: the one file given is skipped.
    QProcess program;
    program.setWorkingDirectory(QString::fromStdString(vxtest::freshDir("skipped")));
    program.start(binary("Tolvane"), {QStringLiteral("notes.txt")});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
}

// Files on the command line go through the serial line at its own pace
// (svchip on a pseudo-terminal, through the serial backend): each arrives
// whole, no transfer is left open, the session ends on the chip, and the
// program ends with status 0. The chip answers once the last block has
// crossed the line, however long the file.
TEST_P(ProgramOnTheLine, FilesOnTheCommandLineAreSentThroughTheSerialLine)
{
    const QueueRow &row = GetParam();
    vxtest::Svchip chip;
    chip.logInto(QString::fromStdString(vxtest::freshDir("svchip")) + QStringLiteral("/log.txt"));
    chip.start();

    const QString folder = QString::fromStdString(vxtest::freshDir("drop"));
    QStringList names;
    QList<QByteArray> files;
    qint64 total = 0;
    for (const FileSpec &spec : row.files) {
        files << fileOf(spec, quint16(files.size() + 1));
        names << QStringLiteral("f%1.%2").arg(files.size()).arg(spec.kind == Kind::Pcm ? QStringLiteral("pcm")
                                                                                          : QStringLiteral("dix"));
        vxtest::writeAll(folder + QLatin1Char('/') + names.last(), files.last());
        total += files.last().size();
    }
    SaveSetting(tolv::appName(), QStringLiteral("Settings"), QStringLiteral("Port"), QStringLiteral("1"));
    SaveSetting(tolv::appName(), QStringLiteral("Settings"), QStringLiteral("BaudRate"), QString::number(row.baudRate));

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VOXMERE_COM1"), chip.device());
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(folder); // relative paths, as a shell gives them
    program.start(binary("Tolvane"), names);
    // A program that stopped at a question never ends: the wait is bounded,
    // well past the line's own time.
    const double lineSeconds = double(total) * 10.0 / tolv::speedText(row.baudRate).toDouble();
    if (!program.waitForFinished(int((lineSeconds * 2 + 60) * 1000))) {
        ADD_FAILURE() << "still running after twice the line's time";
        program.kill();
        program.waitForFinished();
    }
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    EXPECT_TRUE(chip.tookLast(kSessionEnd))
        << "the session ends on the chip: " << chip.lastTaken(kSessionEnd.size()).toHex().toStdString();
    const vxtest::ChipReport r = chip.end();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const bool pcm = row.files[size_t(i)].kind == Kind::Pcm;
        EXPECT_TRUE(r.stored(pcm ? "chippcm" : "dictionary", files[i])) << names[i].toStdString();
    }
    EXPECT_EQ(r.downloads.size(), files.size()) << r.transfers().join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(r.transferOpen);
    EXPECT_EQ(r.lost, 0);
}

// Long rows (Long*) run as a ctest entry of their own.
INSTANTIATE_TEST_SUITE_P(
    Rows, ProgramOnTheLine,
    ::testing::Values(QueueRow{"Pcm8KB", 10, {{Kind::Pcm, 8 * 1024}}},
                      QueueRow{"Pcm100KB", 10, {{Kind::Pcm, 100 * 1024}}},
                      QueueRow{"LongPcm1MB", 10, {{Kind::Pcm, 1024 * 1024}}},
                      QueueRow{"Dictionary", 10, {{Kind::Dictionary, 30000}}},
                      QueueRow{"DictionaryAt9600", 6, {{Kind::Dictionary, 3 * 1024}}},
                      QueueRow{"TwoFiles", 10, {{Kind::Dictionary, 3000}, {Kind::Pcm, 5000}}}),
    [](const ::testing::TestParamInfo<QueueRow> &info) { return std::string(info.param.name); });
