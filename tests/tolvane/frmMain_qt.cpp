// The main window of the download utility against the in-process chip:
// start-up, the port lists, every task with its session bracket, the
// confirmations and the cancel texts.
#include "Support.h"

#include "tolvane/ui/ClickLabel.h"
#include "tolvane/Session.h"
#include "tolvane/FileTypes.h"
#include "tolvane/ui/frmFileDrop.h"
#include "tolvane/ui/frmMain.h"

#include "link/cTolvane.h"
#include "platform/Prompter.h"
#include "platform/QtPrompter.h"
#include "platform/StopSignals.h"
#include "platform/ui/StopHandler.h"
#include "platform/ui/WrittenLines.h"
#include "tests/support/Bytes.h"
#include "tests/support/Files.h"
#include "tests/support/Svchip.h"
#include "tests/support/Ui.h"

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCryptographicHash>
#include <QFrame>
#include <QMessageBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>

using namespace tolvtest;

namespace {

const QByteArray kEndOfSession("\r\x01" "7h\0", 5);

// Where stop signals come around a chipset image.
enum class StopMoment { BeforeTheImage, DuringIt, AfterIt };

class MainWindow : public ::testing::Test
{
protected:
    void start(int storedPort)
    {
        chip = freshStart(storedPort);
        main = std::make_unique<frmMain>();
        main->cTolv->setReplyTimeout(5.0);
        ASSERT_TRUE(main->Form_Load({}));
    }
    void TearDown() override
    {
        main.reset();
        vx::Clock::setSpeed(1);
    }
    [[nodiscard]] QString msg() const { return main->lblProgressMsg->text(); }
    // The message line holds its text whole (its lines scroll past the room
    // it has), inside the window and clear of the status frame and the page
    // shown.
    void expectMessageWhole(const char *what)
    {
        SCOPED_TRACE(what);
        const QLabel *l = main->lblProgressMsg;
        EXPECT_GE(l->height(), vx::messageHeight(l, l->width())) << msg().toStdString();
        const QRect shown = main->scrProgressMsg->geometry();
        EXPECT_TRUE(main->centralWidget()->rect().contains(shown));
        EXPECT_FALSE(shown.intersects(main->fraStatus->geometry()));
        for (const QFrame *page : main->picTaskWindow)
            EXPECT_FALSE(page->isVisible() && shown.intersects(page->geometry()));
    }
    // The whole session as the chip took it, and the idle state after it.
    void expectSessionClosed(const char *what)
    {
        SCOPED_TRACE(what);
        const QByteArray bytes = chip->acceptedBytes();
        EXPECT_TRUE(bytes.startsWith('\r'));
        EXPECT_TRUE(bytes.endsWith(kEndOfSession));
        EXPECT_FALSE(G.Comm->PortOpen());
        EXPECT_FALSE(G.Busy);
        EXPECT_TRUE(main->picLEDGreen->isVisible());
        EXPECT_FALSE(main->picLEDRed->isVisible());
        EXPECT_FALSE(main->picProgress->isVisible());
        EXPECT_TRUE(main->cboBaudRate->isEnabled());
        EXPECT_EQ(main->windowTitle(), QStringLiteral("Tolvane 2.0"));
        chip->clearLogs();
    }

    [[noreturn]] void stopsAroundAnImage(int sig, int count, bool queue, StopMoment moment);

    // The window on port 1 at 115200, through the serial backend to svchip,
    // with the program's own time-outs and a clock at real time.
    void startOnTheLine(const vxtest::Svchip &line)
    {
        chip = freshStart(1);
        vx::Clock::setSpeed(1);
        qputenv("VOXMERE_COM1", line.device().toLocal8Bit());
        SaveSetting(tolv::appName(), QStringLiteral("Settings"), QStringLiteral("BaudRate"), QStringLiteral("10"));
        main = std::make_unique<frmMain>();
        ASSERT_TRUE(main->Form_Load({}));
    }

    vx::ScriptedPrompter prompts;
    chipsim::Chip *chip = nullptr;
    std::unique_ptr<frmMain> main;
};

} // namespace

TEST_F(MainWindow, FirstStartWithoutPortRefusesEveryTask)
{
    start(0);
    EXPECT_EQ(main->cboPort->count(), 32);
    EXPECT_EQ(main->cboPort->itemText(31), QStringLiteral("COM32"));
    EXPECT_EQ(main->cboPort->currentIndex(), -1);
    EXPECT_EQ(main->cboBaudRate->currentText(), QStringLiteral("9600"));
    EXPECT_EQ(setting("BaudRate"), QStringLiteral("6"));
    EXPECT_EQ(main->lblComInfo[0]->text(), QStringLiteral("COM0:9600"));
    EXPECT_EQ(main->lblComInfo[1]->text(), QStringLiteral("COM0:9600"));
    EXPECT_TRUE(main->picTaskWindow[3]->isVisible()) << "no port: the communications page is shown";
    EXPECT_FALSE(main->picTaskWindow[0]->isVisible());
    EXPECT_TRUE(main->lblTask[3]->font().bold());
    EXPECT_EQ(main->picLEDGreen->toolTip(), QStringLiteral("Version 2.00.0048"));
    EXPECT_EQ(main->size(), QSize(7420 / 15, 5400 / 15));

    // No dialog may appear (the prompter would stop the test) and nothing reaches the chip.
    const std::function<void()> tasks[] = {
        [&] { main->DownloadChipFile(); },     [&] { main->RefreshChipInfo(); },
        [&] { main->UploadRecording(); },      [&] { main->DeleteRecording(); },
        [&] { main->PlayRecording(); },        [&] { main->EraseRecordingMemory(); },
        [&] { main->RepairRecordingMemory(); }};
    ConfirmAnswerer noConfirm(ConfirmAnswerer::Cancel);
    for (const auto &task : tasks) {
        task();
        EXPECT_EQ(msg(), QStringLiteral("ERROR: COM port not selected."));
    }
    EXPECT_EQ(noConfirm.seen, 0);
    EXPECT_TRUE(chip->byteLog().isEmpty());
    EXPECT_TRUE(prompts.prompts().isEmpty());

    // Choosing a port stores it at once.
    main->cboPort->setCurrentIndex(2);
    emit main->cboPort->activated(2);
    EXPECT_EQ(setting("Port"), QStringLiteral("3"));
    EXPECT_EQ(main->lblComInfo[1]->text(), QStringLiteral("COM3:9600"));
}

// Where the settings cannot be written, the first choice that is lost says
// so, naming the file and the cause; the later ones of the run do not.
TEST_F(MainWindow, AChoiceTheSettingsCannotKeepIsToldOnceARun)
{
    vx::resetSettingsNotice();
    const vxtest::BlockedSettings blocked(tolv::appName());
    // The start writes back what the lists show; nobody chose it, so nothing is said.
    start(0);
    EXPECT_TRUE(prompts.prompts().isEmpty()) << prompts.last().text.toStdString();
    // The speed shown, chosen again, changes nothing: nothing to keep, nothing said.
    emit main->cboBaudRate->activated(main->cboBaudRate->currentIndex());
    EXPECT_TRUE(prompts.prompts().isEmpty()) << prompts.last().text.toStdString();
    prompts.queue(vx::Answer::Ok);
    main->cboPort->setCurrentIndex(4);
    emit main->cboPort->activated(4);
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_TRUE(prompts.last().text.contains(blocked.file + QStringLiteral(": Not a directory")))
        << prompts.last().text.toStdString();
    EXPECT_EQ(G.Port, 5);

    main->cboBaudRate->setCurrentIndex(9);
    emit main->cboBaudRate->activated(9);
    QTest::mouseClick(main->lblResetDialogs, Qt::LeftButton);
    EXPECT_EQ(prompts.prompts().size(), 1);
}

TEST_F(MainWindow, StoredPortAndPageHandling)
{
    chip = freshStart(3);
    SaveSetting(tolv::appName(), QStringLiteral("Settings"), QStringLiteral("BaudRate"), QStringLiteral("10"));
    main = std::make_unique<frmMain>();
    ASSERT_TRUE(main->Form_Load({}));
    EXPECT_EQ(main->cboPort->currentText(), QStringLiteral("COM3"));
    EXPECT_EQ(main->cboBaudRate->currentText(), QStringLiteral("115200"));
    EXPECT_EQ(setting("Port"), QStringLiteral("3"));
    EXPECT_EQ(setting("BaudRate"), QStringLiteral("10"));
    EXPECT_EQ(main->lblComInfo[0]->text(), QStringLiteral("COM3:115200"));
    EXPECT_TRUE(main->picTaskWindow[0]->isVisible());
    EXPECT_TRUE(main->lblTask[0]->font().bold());

    // The heading has no page; the recording memory label switches pages.
    QTest::mouseClick(main->lblTask[4], Qt::LeftButton);
    EXPECT_TRUE(main->picTaskWindow[0]->isVisible());
    QTest::mouseClick(main->lblTask[2], Qt::LeftButton);
    EXPECT_TRUE(main->picTaskWindow[2]->isVisible());
    EXPECT_FALSE(main->picTaskWindow[0]->isVisible());
    EXPECT_TRUE(main->lblTask[2]->font().bold());
    EXPECT_FALSE(main->lblTask[0]->font().bold());
    // The download label runs the download and leaves the page.
    prompts.queueCancel();
    QTest::mouseClick(main->lblTask[1], Qt::LeftButton);
    EXPECT_EQ(prompts.last().title, QStringLiteral("Download File"));
    EXPECT_TRUE(main->picTaskWindow[2]->isVisible());
    EXPECT_TRUE(msg().isEmpty()) << "a cancelled dialog opens nothing";
    EXPECT_TRUE(chip->byteLog().isEmpty());

    main->txtIndexVal->setText(QStringLiteral("a1b2"));
    EXPECT_EQ(main->txtIndexVal->text(), QStringLiteral("12"));

    // "Reset Dialog Windows" works while busy.
    SaveSetting(tolv::appName(), QStringLiteral("Settings"), QStringLiteral("DisplayErasConfirm"), QStringLiteral("False"));
    G.DisplayErasConfirm = false;
    G.Busy = true;
    QTest::mouseClick(main->lblResetDialogs, Qt::LeftButton);
    G.Busy = false;
    EXPECT_TRUE(G.DisplayErasConfirm);
    EXPECT_EQ(setting("DisplayErasConfirm"), QStringLiteral("True"));
    EXPECT_EQ(setting("DisplayDnldConfirm"), QStringLiteral("True"));
}

TEST_F(MainWindow, RecordingMemoryTasksRunInsideOneSession)
{
    start(1);
    ASSERT_TRUE(chip->addRecFile(7, markedPcm(7, 2000, 0x11)));
    ASSERT_TRUE(chip->addRecFile(9, markedPcm(9, 4000, 0x22)));

    main->txtIndexVal->setText(QStringLiteral("9"));
    main->optIndexType[1]->setChecked(true);
    main->DeleteRecording();
    EXPECT_EQ(msg(), QStringLiteral("File successfully deleted."));
    EXPECT_EQ(chip->recFiles().size(), 1);
    EXPECT_EQ(main->lblProductVal->text(), QStringLiteral("SV3420"));
    EXPECT_EQ(main->lblNumOfFilesVal->text(), QStringLiteral("1"));
    expectSessionClosed("delete");

    // Play cancelled with the Cancel button.
    int percents = 0;
    QObject::connect(main->cTolv, &cTolvane::PercentDone, main.get(), [&](int, bool &) {
        if (++percents == 1 && main->cmdCancel->isVisible())
            main->cmdCancel->click();
    });
    main->txtIndexVal->setText(QStringLiteral("7"));
    main->PlayRecording();
    EXPECT_EQ(msg(), QStringLiteral("Play canceled."));
    EXPECT_FALSE(main->cmdCancel->isVisible());
    EXPECT_FALSE(chip->playingRecording());
    expectSessionClosed("play");

    // Upload cancelled: no file, the cancel text, the chip information refreshed.
    // The dialog gives the name with the extension it adds (and asks about
    // replacing that file, not the name as typed).
    const QString target = QString::fromStdString(vxtest::freshDir("up")) + QStringLiteral("/seven.pcm");
    percents = 0;
    main->lblRecMemAvailVal->clear();
    prompts.queueFiles({target});
    main->UploadRecording();
    EXPECT_EQ(prompts.last().defaultText, QStringLiteral("Tag7.pcm"));
    EXPECT_EQ(prompts.last().defaultSuffix, QStringLiteral("pcm"));
    EXPECT_TRUE(prompts.last().overwritePrompt);
    EXPECT_EQ(msg(), QStringLiteral("Upload canceled."));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(main->lblRecMemAvailVal->text().isEmpty());
    expectSessionClosed("upload cancelled");

    percents = 1; // no more cancelling
    prompts.queueFiles({target});
    main->UploadRecording();
    EXPECT_EQ(msg(), QStringLiteral("Upload of 'Seven.pcm' complete."));
    EXPECT_TRUE(QFile::exists(target));
    expectSessionClosed("upload");

    // A failing call: the error, and the session still ends.
    main->txtIndexVal->setText(QStringLiteral("99"));
    main->PlayRecording();
    EXPECT_EQ(msg(), QStringLiteral("ERROR: There is no such file in the recording memory."));
    expectSessionClosed("failed play");
    main->txtIndexVal->setText(QStringLiteral("99999999999"));
    main->DeleteRecording();
    EXPECT_EQ(msg(), QStringLiteral("ERROR: Overflow"));
    EXPECT_EQ(chip->recFiles().size(), 1);
    expectSessionClosed("overflow");

    chip->setRecMemCorrupt(true);
    main->RefreshChipInfo();
    EXPECT_EQ(msg(), QStringLiteral("ERROR: Recording memory\r\ncorrupt"));
    EXPECT_EQ(main->lblRecMemAvailVal->text(), QStringLiteral("n/a"));
    main->RepairRecordingMemory();
    EXPECT_EQ(msg(), QStringLiteral("Recording memory repaired."));
    EXPECT_FALSE(chip->recMemCorrupt());
    expectSessionClosed("repair");
}

TEST_F(MainWindow, ConfirmationsAndDownloads)
{
    start(1);
    // The first task: a library larger than the chip's recording memory.
    // Not a byte of it goes out.
    const qint32 recMem = chip->config().recMemBytes;
    const QByteArray big = vxtest::kSoundLibraryHead + QByteArray(recMem, 's');
    prompts.queueFiles({writeFile(QStringLiteral("big.sfx"), big)});
    main->DownloadChipFile();
    EXPECT_EQ(msg(), QStringLiteral("ERROR: The file big.sfx is %1 bytes long; the chip takes at most %2 bytes.")
                         .arg(big.size())
                         .arg(recMem));
    EXPECT_FALSE(chip->acceptedBytes().contains("\x01" "31?"));
    expectSessionClosed("too large for the chip");

    ASSERT_TRUE(chip->addRecFile(7, markedPcm(7, 2000, 0x11)));
    // The notice, wider than the window, stays on the screen with the window
    // at its left edge, and stands centred over it where there is room.
    const QRect screen = main->screen()->availableGeometry();
    main->move(screen.topLeft() + QPoint(0, 100));
    {
        ConfirmAnswerer cancel(ConfirmAnswerer::Cancel, true);
        main->EraseRecordingMemory();
        EXPECT_EQ(cancel.seen, 1);
        EXPECT_GT(cancel.where.width(), main->width());
        EXPECT_TRUE(screen.contains(cancel.where)) << cancel.where.x() << "," << cancel.where.y();
        EXPECT_EQ(cancel.text, QStringLiteral("Are you sure you want to erase the recording memory? All recorded and "
                                              "downloaded sounds \r\nwill be erased."));
        EXPECT_LE(cancel.lineOverflow, 0) << "the notice reads in the lines it was written in";
    }
    EXPECT_TRUE(msg().isEmpty());
    EXPECT_EQ(chip->recFiles().size(), 1);
    EXPECT_TRUE(setting("DisplayErasConfirm").isEmpty()) << "Cancel stores nothing";
    EXPECT_TRUE(chip->byteLog().isEmpty());
    main->move(screen.center() - QPoint(main->width() / 2, main->height() / 2));
    {
        ConfirmAnswerer ok(ConfirmAnswerer::Ok, true);
        main->EraseRecordingMemory();
        EXPECT_EQ(ok.seen, 1);
        EXPECT_LE((ok.where.center() - main->frameGeometry().center()).manhattanLength(), 2);
        main->EraseRecordingMemory();
        EXPECT_EQ(ok.seen, 1) << "switched off: the next erase asks nothing";
    }
    EXPECT_EQ(setting("DisplayErasConfirm"), QStringLiteral("False"));
    EXPECT_EQ(msg(), QStringLiteral("Recording memory initialized."));
    EXPECT_TRUE(chip->recFiles().isEmpty());
    expectSessionClosed("erase");

    // A download, then a firmware image declined by the close box.
    const QByteArray dix = vxtest::dictionaryOf(QByteArray(3000, 'd'));
    prompts.queueFiles({writeFile(QStringLiteral("words.dix"), dix)});
    main->DownloadChipFile();
    EXPECT_EQ(prompts.last().filter, tolv::downloadFilter());
    EXPECT_EQ(msg(), QStringLiteral("'Words.dix' was successfully downloaded."));
    EXPECT_EQ(chip->lastDownload(), dix);
    expectSessionClosed("download");
    // Under a name that shows no kind, the kind its first bytes show.
    prompts.queueFiles({writeFile(QStringLiteral("words.obj"), dix)});
    main->DownloadChipFile();
    EXPECT_EQ(msg(), QStringLiteral("'Words.obj' was successfully downloaded."));
    EXPECT_EQ(chip->downloadCount(), 2);
    expectSessionClosed("download under another name");

    // Nothing the chip would keep nothing of reads as downloaded: a chip PCM
    // file in the plain form, a wave chosen under All Files, a name typed in.
    for (const char *name : {"W2.pcm", "tone.wav", "notes"}) {
        prompts.queueFiles({writeFile(QLatin1String(name), vxtest::plainPcm(QByteArray(2000, 'p')))});
        main->DownloadChipFile();
        EXPECT_TRUE(msg().startsWith(QStringLiteral("ERROR: The file ") + QLatin1String(name))) << msg().toStdString();
        expectMessageWhole(name);
        EXPECT_EQ(chip->downloadCount(), 2) << name;
        EXPECT_TRUE(chip->recFiles().isEmpty()) << name;
        expectSessionClosed(name);
    }

    prompts.queueFiles({writeFile(QStringLiteral("m.bin"), chipsim::makeFirmwareImage(1, 0x0305))});
    {
        ConfirmAnswerer close(ConfirmAnswerer::CloseBox);
        main->DownloadChipFile();
        EXPECT_EQ(close.seen, 1);
        EXPECT_TRUE(close.text.startsWith(QStringLiteral("M.bin will overwrite all or part of the SV3410's")));
    }
    EXPECT_EQ(chip->firmwareWrites(), 0);
    EXPECT_EQ(msg(), QStringLiteral("ERROR: Download canceled.")) << "never reported as downloaded";
    expectSessionClosed("firmware declined");

    // A transfer that fails part way.
    chip->faults().failTransferAtPercent = 50;
    prompts.queueFiles({writeFile(QStringLiteral("lib.sfx"), vxtest::kSoundLibraryHead + QByteArray(4000, 's'))});
    main->DownloadChipFile();
    EXPECT_TRUE(msg().startsWith(QStringLiteral("ERROR: "))) << msg().toStdString();
    expectSessionClosed("failed download");

    chip->faults().failTransferAtPercent = -1;
    chip->setConfig(chipsim::ChipConfig::forModel(QStringLiteral("SV3410")));
    prompts.queueFiles({writeFile(QStringLiteral("t42.pcm"), markedPcm(42, 2000, 0x11))});
    main->DownloadChipFile();
    EXPECT_TRUE(msg().endsWith(QStringLiteral("Play it in the SV3410's real-time playback mode instead.")))
        << msg().toStdString();
    expectMessageWhole("chip PCM file for the SV3410");
}

namespace {

// A compiled sound library (the tagged flavour) of these marked chip PCM
// files, with the length and check sum the chip verifies.
QByteArray soundLibraryOf(const QList<QByteArray> &files)
{
    QByteArray lib = vxtest::kSoundLibraryHead;
    for (const QByteArray &f : files)
        lib += f.mid(10); // an entry: length, rate code, tag and data
    if (lib.size() % 2 == 0)
        lib.append('\0');
    const qsizetype length = lib.size() - 29;
    for (int i = 0; i < 4; ++i)
        lib[9 + i] = char((length >> (8 * i)) & 0xFF);
    quint16 sum = 0;
    for (qsizetype i = 9; i < lib.size(); ++i)
        sum = quint16(sum + quint8(lib[i]));
    return lib + vxtest::bytes({sum & 0xFF, sum >> 8});
}

// That many bytes, every byte value among them.
QByteArray everyValue(int bytes, int seed)
{
    QByteArray b;
    for (int i = 0; i < bytes; ++i)
        b.append(char(i * 13 + seed));
    return b;
}

// A marked chip PCM file of about that many bytes.
QByteArray pcmOf(int bytes, quint16 tag)
{
    return chipsim::makeMarkedPcm(78, tag, everyValue(bytes - 18, tag));
}

enum class Sent { SoundLibrary, Dictionary, ChipsetImage, PcmUploadedBack };

struct LineRow
{
    const char *name;
    Sent what;
    int bytes;
};

void PrintTo(const LineRow &row, std::ostream *os) { *os << row.name; }

class DownloadOnTheLine : public MainWindow, public ::testing::WithParamInterface<LineRow>
{
};

} // namespace

// Download a File through the serial line at its own pace (svchip on a
// pseudo-terminal, through the serial backend): the chip stores the file
// whole and answers once the last block crossed the line, the window says
// it was downloaded, and the session ends on the chip. A chipset image asks
// first; a chip PCM file comes back whole by Upload.
TEST_P(DownloadOnTheLine, AFileChosenInTheWindowArrivesWhole)
{
    const LineRow &row = GetParam();
    vxtest::Svchip line;
    line.logInto(QString::fromStdString(vxtest::freshDir("svchip")) + QStringLiteral("/log.txt"));
    line.start();
    startOnTheLine(line);

    QByteArray file;
    QString name;
    const char *kind = "";
    switch (row.what) {
    case Sent::SoundLibrary:
        file = soundLibraryOf({pcmOf(row.bytes / 2, 1), pcmOf(row.bytes / 2, 2)});
        name = QStringLiteral("sounds.sfx");
        kind = "soundlibrary";
        break;
    case Sent::Dictionary:
        file = vxtest::dictionaryOf(everyValue(row.bytes - 24, 3));
        name = QStringLiteral("words.dix");
        kind = "dictionary";
        break;
    case Sent::ChipsetImage:
        file = chipsim::makeFirmwareImage(1, 0x0305, row.bytes);
        name = QStringLiteral("chipset.bin");
        kind = "firmware";
        break;
    case Sent::PcmUploadedBack:
        file = pcmOf(row.bytes, 77);
        name = QStringLiteral("voice.pcm");
        kind = "chippcm";
        break;
    }
    prompts.queueFiles({writeFile(name, file)});
    ConfirmAnswerer ok(ConfirmAnswerer::Ok);
    main->DownloadChipFile();
    EXPECT_EQ(msg(), QLatin1Char('\'') + tolv::displayName(name) + QStringLiteral("' was successfully downloaded."));
    EXPECT_EQ(ok.seen, row.what == Sent::ChipsetImage ? 1 : 0);
    if (row.what == Sent::PcmUploadedBack) {
        const QString back = QString::fromStdString(vxtest::freshDir("up")) + QStringLiteral("/back.pcm");
        main->optIndexType[1]->setChecked(true);
        main->txtIndexVal->setText(QStringLiteral("77"));
        prompts.queueFiles({back});
        main->UploadRecording();
        EXPECT_EQ(msg(), QStringLiteral("Upload of 'Back.pcm' complete."));
        EXPECT_EQ(vxtest::readAll(back), file);
    }
    EXPECT_TRUE(line.tookLast(kEndOfSession))
        << "the session ends on the chip: " << line.lastTaken(kEndOfSession.size()).toHex().toStdString();

    const vxtest::ChipReport r = line.end();
    EXPECT_TRUE(r.stored(kind, file)) << r.transfers().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(r.downloads.size(), 1) << r.transfers().join(QLatin1Char(',')).toStdString();
    if (row.what == Sent::ChipsetImage) {
        EXPECT_EQ(r.firmwareFirst, 0x0305);
    }
    if (row.what == Sent::SoundLibrary) {
        EXPECT_EQ(r.recFiles.size(), 2);
    }
    EXPECT_FALSE(r.transferOpen);
    EXPECT_EQ(r.lost, 0);
}

// Long rows (Long*) run as a ctest entry of their own.
INSTANTIATE_TEST_SUITE_P(Rows, DownloadOnTheLine,
                         ::testing::Values(LineRow{"SoundLibrary", Sent::SoundLibrary, 200 * 1024},
                                           LineRow{"Dictionary", Sent::Dictionary, 30000},
                                           LineRow{"LongChipsetImage1536KB", Sent::ChipsetImage, 1536 * 1024},
                                           LineRow{"PcmUploadedBack", Sent::PcmUploadedBack, 40 * 1024}),
                         [](const ::testing::TestParamInfo<LineRow> &info) { return std::string(info.param.name); });

namespace {

struct StallRow
{
    const char *name;
    bool image; // a chipset image, else a chip PCM file
    int bytes;
    int pauseMs;
};

void PrintTo(const StallRow &row, std::ostream *os) { *os << row.name; }

class StallOnTheLine : public MainWindow, public ::testing::WithParamInterface<StallRow>
{
};

} // namespace

// A transfer that cannot finish leaves the chip able to go on: the chip
// stops taking the line some two seconds into a file, for a while or longer
// than the write time-out, then goes on. Afterwards no transfer is open, the
// chip holds the file whole or not at all (an image's version is the old one
// or the new one's), the window says downloaded only when it is, and a
// Tolvane started then with a file puts it in.
TEST_P(StallOnTheLine, ATransferThatCannotFinishLeavesTheChipAbleToGoOn)
{
    const StallRow &row = GetParam();
    vxtest::Svchip line;
    line.logInto(QString::fromStdString(vxtest::freshDir("svchip")) + QStringLiteral("/log.txt"));
    line.start();
    startOnTheLine(line);

    const QByteArray file = row.image ? chipsim::makeFirmwareImage(1, 0x0305, row.bytes) : pcmOf(row.bytes, 77);
    const QString name = row.image ? QStringLiteral("chipset.bin") : QStringLiteral("voice.pcm");
    const char *kind = row.image ? "firmware" : "chippcm";
    const int pauseAt = 2 * 11520 * 100 / row.bytes; // two seconds of line, in percent of the file
    bool paused = false;
    bool resumed = false;
    QTimer goOn;
    goOn.setSingleShot(true);
    QObject::connect(&goOn, &QTimer::timeout, [&] {
        line.resume();
        resumed = true;
    });
    QObject::connect(main->cTolv, &cTolvane::PercentDone, &goOn, [&](int percent, bool &) {
        if (paused || percent < pauseAt)
            return;
        paused = true;
        line.pause();
        goOn.start(row.pauseMs);
    });
    prompts.queueFiles({writeFile(name, file)});
    ConfirmAnswerer ok(ConfirmAnswerer::Ok);
    main->DownloadChipFile();
    const QString said = msg();
    ASSERT_TRUE(paused);
    ASSERT_TRUE(vxtest::runUntil([&] { return resumed; }));
    const bool saidDownloaded =
        said == QLatin1Char('\'') + tolv::displayName(name) + QStringLiteral("' was successfully downloaded.");
    EXPECT_TRUE(saidDownloaded || said.startsWith(QStringLiteral("ERROR: "))) << said.toStdString();

    // A new Tolvane with a file on its command line.
    const QByteArray next = vxtest::dictionaryOf(everyValue(2000, 5));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VOXMERE_COM1"), line.device());
    program.setProcessEnvironment(env);
    program.start(QString::fromLocal8Bit(qgetenv("VX_BIN_DIR")) + QStringLiteral("/Tolvane"),
                  {writeFile(QStringLiteral("next.dix"), next)});
    // One that stopped at a question never ends.
    if (!program.waitForFinished(60000)) {
        ADD_FAILURE() << "still running after a minute";
        program.kill();
        program.waitForFinished();
    }
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(line.tookLast(kEndOfSession))
        << "the session ends on the chip: " << line.lastTaken(kEndOfSession.size()).toHex().toStdString();

    const vxtest::ChipReport r = line.end();
    SCOPED_TRACE(said.toStdString() + " | " + r.transfers().join(QLatin1Char(',')).toStdString());
    EXPECT_FALSE(r.transferOpen);
    EXPECT_TRUE(r.stored("dictionary", next)) << "the next file went in";
    const QByteArray whole = QCryptographicHash::hash(file, QCryptographicHash::Sha1).toHex();
    for (const vxtest::ChipReport::Download &d : r.downloads)
        EXPECT_TRUE(d.kind != kind || d.result != 0 || (d.size == file.size() && d.sha1 == whole))
            << "a part of the file stored: " << d.size << " bytes";
    for (const vxtest::ChipReport::Download &f : r.recFiles)
        EXPECT_TRUE(f.size == file.size() && f.sha1 == whole) << "a part of the file stored: " << f.size << " bytes";
    if (row.image) {
        EXPECT_TRUE(r.firmwareFirst == 0x0210 || r.firmwareFirst == 0x0305) << std::hex << r.firmwareFirst;
        EXPECT_EQ(r.firmwareFirst == 0x0305, r.stored(kind, file));
    }
    if (saidDownloaded) {
        EXPECT_TRUE(r.stored(kind, file)) << "said downloaded, but the chip does not hold it";
    }
    EXPECT_EQ(r.lost, 0);
}

INSTANTIATE_TEST_SUITE_P(Stalls, StallOnTheLine,
                         ::testing::Values(StallRow{"PcmPaused3s", false, 100 * 1024, 3000},
                                           StallRow{"PcmPaused10s", false, 100 * 1024, 10000},
                                           StallRow{"ChipsetImagePaused3s", true, 64 * 1024, 3000},
                                           StallRow{"ChipsetImagePaused10s", true, 64 * 1024, 10000}),
                         [](const ::testing::TestParamInfo<StallRow> &info) { return std::string(info.param.name); });

TEST_F(MainWindow, BracketClosesWhenThePortFails)
{
    start(1);
    ASSERT_TRUE(tolv::OpenPort());
    // Already open: nothing is touched and nothing waited for (a wait turns
    // the event loop).
    G.Port = 5;
    int turns = 0;
    const QMetaObject::Connection counting = QObject::connect(QAbstractEventDispatcher::instance(),
                                                              &QAbstractEventDispatcher::awake, [&] { ++turns; });
    EXPECT_TRUE(tolv::OpenPort());
    QObject::disconnect(counting);
    EXPECT_EQ(turns, 0);
    EXPECT_EQ(G.Comm->CommPort(), 1);
    G.Port = 1;

    // The end-of-session command cannot be sent: the bracket still closes.
    main->BeginTask();
    EXPECT_TRUE(G.Busy);
    EXPECT_TRUE(main->picLEDRed->isVisible());
    EXPECT_FALSE(main->cboBaudRate->isEnabled());
    G.Comm->setPortOpen(false);
    QString error;
    main->EndTask(&error);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(G.Busy);
    EXPECT_TRUE(main->picLEDGreen->isVisible());
    EXPECT_TRUE(main->cboBaudRate->isEnabled());

    // A chip that does not answer the refresh.
    chip->faults().silent = true;
    main->cTolv->setReplyTimeout(0.5);
    main->RefreshChipInfo();
    EXPECT_TRUE(msg().startsWith(QStringLiteral("ERROR: "))) << msg().toStdString();
    EXPECT_FALSE(G.Busy);
    EXPECT_FALSE(G.Comm->PortOpen());

    // A port that cannot be opened: the task does not start. The device's
    // path reads whole on its line.
    const QString device = QStringLiteral("/nonexistent/serial-adapters/by-id/usb-serial-port-0");
    qputenv("VOXMERE_COM1", device.toUtf8());
    main->RepairRecordingMemory();
    EXPECT_TRUE(msg().startsWith(QStringLiteral("ERROR: Invalid port number (") + device)) << msg().toStdString();
    const QStringList lines = vxtest::shownLines(main->lblProgressMsg);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(device); }))
        << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(G.Busy);
    qputenv("VOXMERE_COM1", "sim");
}

TEST_F(MainWindow, OneTaskAtATimeWhateverIsClicked)
{
    start(1);
    for (quint16 tag : {1, 2, 3})
        ASSERT_TRUE(chip->addRecFile(tag, markedPcm(tag, 2000, char(tag))));
    QTest::mouseClick(main->lblTask[2], Qt::LeftButton);
    main->txtIndexVal->setText(QStringLiteral("0"));
    const auto queries = [&](const char *number) {
        return chip->acceptedBytes().count(QByteArray("\x01") + number + '?');
    };

    // A double click on Delete: its second half arrives while the first
    // click's task waits for the port and the chip.
    ClickLabel *del = main->lblRecMemCmd[2];
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        const bool down = type != QEvent::MouseButtonRelease;
        QCoreApplication::postEvent(del, new QMouseEvent(type, QPointF(5, 5), del->mapToGlobal(QPointF(5, 5)),
                                                         Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton,
                                                         Qt::NoModifier));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(msg(), QStringLiteral("File successfully deleted."));
    EXPECT_EQ(chip->recFiles().size(), 2);
    EXPECT_EQ(queries("34"), 1);
    expectSessionClosed("double click");

    // Play clicked again and again while a delete opens the port, wakes the
    // chip and runs: none of the clicks starts a task.
    int clicks = 0;
    QTimer clicker;
    clicker.setInterval(1);
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        ++clicks;
        emit main->lblRecMemCmd[3]->clicked();
    });
    clicker.start();
    main->DeleteRecording();
    clicker.stop();
    EXPECT_GT(clicks, 3);
    EXPECT_EQ(msg(), QStringLiteral("File successfully deleted."));
    EXPECT_EQ(queries("35"), 0) << "no play began";
    expectSessionClosed("clicks during a delete");

    // "Update Now" during a repair neither closes the port under it nor runs.
    clicks = 0;
    QObject::disconnect(&clicker, nullptr, nullptr, nullptr);
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        ++clicks;
        emit main->lblUpdate->clicked();
    });
    clicker.start();
    main->RepairRecordingMemory();
    clicker.stop();
    EXPECT_GT(clicks, 3);
    EXPECT_EQ(msg(), QStringLiteral("Recording memory repaired."));
    EXPECT_EQ(chip->acceptedBytes().count(QByteArray("\x01" "7h")), 1) << "one session";
    expectSessionClosed("update during a repair");
}

// A logout while a task runs: the task stops as its Cancel stops it, its
// session ends, and then the window closes.
TEST_F(MainWindow, AStopCancelsTheRunningTaskAsItsCancelDoesThenClosesTheWindow)
{
    start(1);
    ASSERT_TRUE(chip->addRecFile(7, markedPcm(7, 2000, 0x11)));
    vx::StopSignals stop;
    vx::StopHandler onStop(stop, *main);
    int percents = 0;
    QObject::connect(main->cTolv, &cTolvane::PercentDone, main.get(), [&](int, bool &) {
        if (++percents == 1)
            ::raise(SIGTERM);
    });
    main->txtIndexVal->setText(QStringLiteral("7"));
    main->optIndexType[1]->setChecked(true);
    QString afterPlay;
    bool shownAfterPlay = false;
    QTimer::singleShot(0, [&] {
        main->PlayRecording();
        afterPlay = msg();
        shownAfterPlay = main->isVisible();
    });
    ASSERT_TRUE(vxtest::runUntil([&] { return !main->isVisible(); }));
    EXPECT_EQ(afterPlay, QStringLiteral("Play canceled."));
    EXPECT_TRUE(shownAfterPlay);
    EXPECT_FALSE(chip->playingRecording());
    EXPECT_TRUE(chip->acceptedBytes().endsWith(kEndOfSession));
    EXPECT_FALSE(G.Comm->PortOpen());
}

// A Cancel at the very start of a play is never lost: the user's own as soon
// as it shows, or a stop's, as it shows or while the port still opens.
TEST_F(MainWindow, ACancelAtTheStartOfATaskIsNeverLost)
{
    start(1);
    vx::Clock::setSpeed(4); // the start's waits outlast the stop's polls
    ASSERT_TRUE(chip->addRecFile(7, markedPcm(7, 4000, 0x11)));
    main->txtIndexVal->setText(QStringLiteral("7"));
    main->optIndexType[1]->setChecked(true);
    const struct
    {
        const char *what;
        bool signal;
        bool beforeCancelShows;
    } cases[] = {
        {"the user's Cancel as it shows", false, false},
        {"a stop as the Cancel shows", true, false},
        {"a stop while the port opens", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        main->show();
        vx::StopSignals stop;
        vx::StopHandler onStop(stop, *main);
        QTimer moment;
        QObject::connect(&moment, &QTimer::timeout, [&] {
            if (!G.Busy || main->cmdCancel->isHidden())
                return;
            moment.stop();
            if (c.signal)
                ::raise(SIGTERM);
            else
                main->cmdCancel->click();
        });
        // While the port opens: as the line comes up, before the task's
        // first wait, however late that wait's turn comes.
        const QObject thisCase;
        QObject::connect(chip, &chipsim::Chip::ctsChanged, &thisCase, [&](bool high) {
            if (c.beforeCancelShows && high && G.Busy && main->cmdCancel->isHidden())
                ::raise(SIGTERM);
        });
        if (!c.beforeCancelShows)
            moment.start(1);
        QString said;
        QTimer::singleShot(0, [&] {
            main->PlayRecording();
            said = msg();
        });
        ASSERT_TRUE(vxtest::runUntil([&] { return !said.isEmpty() && main->isVisible() != c.signal; }));
        EXPECT_EQ(said, QStringLiteral("Play canceled."));
    }
}

namespace {

// The first file row's status in the queue's window, while it is up.
QString queueRowStatus()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *drop = qobject_cast<frmFileDrop *>(w))
            return drop->lvwFileList->topLevelItem(0)->text(2);
    return QString();
}

} // namespace

// One row of the stops around a chipset image, in a process of its own: it
// ends with the status the stops give it, or 0 when the program ended by
// itself with the chip as it should be, or 5 when anything was missed.
void MainWindow::stopsAroundAnImage(int sig, int count, bool queue, StopMoment moment)
{
    for (const int s : {SIGTERM, SIGINT, SIGHUP})
        ::signal(s, SIG_DFL);
    const QByteArray image = chipsim::makeFirmwareImage(1, 0x0305);
    const QString path = writeFile(QStringLiteral("fw.bin"), image);
    const QString done = queue ? QStringLiteral("Complete") : QStringLiteral("'Fw.bin' was successfully downloaded.");
    int raised = 0;
    // Each signal is taken by the event loop before the next comes.
    auto stopNow = [&] {
        for (; raised < count; ++raised) {
            ::raise(sig);
            for (int k = 0; k < 5; ++k)
                QCoreApplication::processEvents();
        }
    };
    vxtest::ShowWatch warning([](QWidget *w) { return qobject_cast<frmConfirm *>(w) != nullptr; },
                              [&](QWidget *w) {
                                  if (moment == StopMoment::BeforeTheImage)
                                      stopNow();
                                  else
                                      static_cast<frmConfirm *>(w)->cmdOK->click();
                              });
    // After: the result shown, the chip information still to be read (the
    // window) or the queue's pause before the next file.
    QTimer after;
    QObject::connect(&after, &QTimer::timeout, [&] {
        if (moment == StopMoment::AfterIt && (queue ? queueRowStatus() : msg()) == done)
            stopNow();
    });
    after.start(1);
    if (queue) { // a window of its own, as the program starts with files
        main.reset();
        main = std::make_unique<frmMain>();
    }
    vx::StopSignals stop;
    vx::StopHandler onStop(stop, *main);
    main->cTolv->setReplyTimeout(5.0);
    QObject::connect(main->cTolv, &cTolvane::PercentDone, main.get(), [&](int percent, bool &) {
        if (moment == StopMoment::DuringIt && percent >= 30)
            stopNow();
    });
    bool ended = false;
    QString said;
    if (queue) {
        // What the program's status says once the queue ended.
        ended = !main->Form_Load(tolv::BuildQueue({path}));
        said = main->queueSentAll() ? done : QStringLiteral("not sent");
    } else {
        prompts.queueFiles({path});
        QTimer::singleShot(0, [&] { main->DownloadChipFile(); });
        ended = vxtest::runUntil([&] { return !main->isVisible(); });
        said = msg();
    }
    const bool before = moment == StopMoment::BeforeTheImage;
    const bool imageIn = chip->firmwareWrites() == 1 && chip->firmwareImage(1) == image;
    const char *missing = raised != count                      ? "the moment"
                          : !ended                             ? "the end"
                          : before && chip->firmwareWrites() != 0 ? "no image"
                          : !before && !imageIn                ? "the whole image in the chip"
                          : !before && said != done            ? "the chip's answer"
                          : G.Comm->PortOpen()                 ? "the port closed"
                                                               : nullptr;
    if (missing)
        std::fprintf(stderr, "missing: %s (%s)\n", missing, qPrintable(said));
    std::error_code ec;
    std::filesystem::remove_all(vxtest::isolateEnvironment(), ec); // the child's own folder
    std::_Exit(missing ? 5 : 0);
}

// A chipset image is never cut short by a stop: one, two or three stop
// signals of any kind while it goes in wait for its end and the chip's
// answer, and the program then ends as after one. Before the image (its
// warning up) and after it (the result shown), a second stop ends the
// program at once. Both ways in: Download a File and the command line's
// queue.
TEST_F(MainWindow, StopsDuringAChipsetImageWaitForItsEnd)
{
    // A fork would lose the window system's threads: each row starts afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    start(1);
    const char *const moments[] = {"before the image", "during it", "after it"};
    for (const int sig : {SIGTERM, SIGINT, SIGHUP})
        for (const int count : {1, 2, 3})
            for (const bool queue : {false, true})
                for (const StopMoment moment : {StopMoment::BeforeTheImage, StopMoment::DuringIt, StopMoment::AfterIt}) {
                    const bool asAfterOne = count == 1 || moment == StopMoment::DuringIt;
                    EXPECT_EXIT(stopsAroundAnImage(sig, count, queue, moment),
                                ::testing::ExitedWithCode(asAfterOne ? 0 : 128 + sig), "")
                        << "signal " << sig << " x" << count << (queue ? ", the queue, " : ", Download a File, ")
                        << moments[int(moment)];
                }
}

// A message reads to its end in every window that shows it, however long a
// word in it: a path stands whole on its line where a line within the screen
// holds it, a word wider than the line breaks inside itself, the window
// grows to the lines it needs up to its screen's height and scrolls past it
// (Tolvane's message line past the room it has), its buttons on the screen,
// and what is read out is the message as written; copied, by keys, by the
// context menu or by the mouse, its lines end with LF.
TEST_F(MainWindow, AMessageReadsToItsEndHoweverLongAWord)
{
    start(1);
    const QRect screen = main->screen()->availableGeometry();
    const QString name110 = QStringLiteral("GreetingForTheFrontDeskOfTheOfficeAtNight").repeated(3).left(106) + QStringLiteral(".grt");
    const QString name190 = QStringLiteral("WelcomeMessageForCallersOutsideBusinessHours").repeated(5).left(186) + QStringLiteral(".pcm");
    const QString fits = QStringLiteral("/home/user/voice/tone1k.mp3");
    const QString wider = QStringLiteral("/home/user/Documents/voice-prompts/spring-campaign/data/tone1k-final.mp3");
    const QString widest = QStringLiteral("/home/user/Documents/voice-prompts/") + name110;
    const QString files = vxtest::longFileList();
    const QString paragraph = vxtest::longParagraph();
    const QFontMetrics fm(main->font());
    ASSERT_GT(fm.horizontalAdvance(widest), screen.width()) << "the path is wider than the screen";
    ASSERT_GT(fm.horizontalAdvance(name190), screen.width()) << "the word is wider than the screen";
    const struct
    {
        const char *what;
        QString text;
        bool oneLine; // in a box
    } rows[] = {
        {"short", QStringLiteral("The transfer failed."), true},
        {"a path that fits", QStringLiteral("Could not load %1.").arg(fits), true},
        {"a path wider than the box", QStringLiteral("Could not load %1.").arg(wider), false},
        {"a path wider than the screen", QStringLiteral("Could not load %1.").arg(widest), false},
        {"a word of 110 characters", QStringLiteral("The file %1 is empty.").arg(name110), false},
        {"a word of 190 characters", QStringLiteral("The file %1 is empty.").arg(name190), false},
        {"several long words", QStringLiteral("%1 and %2 and\r\n%3").arg(name110, name190, name110), false},
        {"lines ended by CR LF", QStringLiteral("The chip did not answer.\r\nCheck the cable.\r\n\r\nTry again."),
         false},
        {"lines ended by LF", QStringLiteral("The chip did not answer.\nCheck the cable.\n\nTry again."), false},
        {"lines ended by CR", QStringLiteral("The chip did not answer.\rCheck the cable.\r\rTry again."), false},
        {"about 8,000 characters", QStringLiteral("These files were not found:\r\n") + files, false},
        {"about 50,000 characters", paragraph, false},
        {"one unbroken word", QString(20000, QLatin1Char('w')), false},
    };
    // The label shows every line whole, inside its window, and each path a
    // line can hold on one line; its text is the message as written.
    auto expectReadable = [&](const QWidget *window, const QLabel *label, const QString &written, const char *where) {
        SCOPED_TRACE(where);
        const QString text = label->text();
        EXPECT_TRUE(text.contains(written)) << text.toStdString();
        EXPECT_EQ(QAccessible::queryAccessibleInterface(const_cast<QLabel *>(label))->text(QAccessible::Name).toStdString(),
                  text.toStdString());
        const QRect inWindow(label->mapTo(window, QPoint()), label->size());
        EXPECT_LE(inWindow.right(), window->rect().right()) << "the label stands inside its window";
        EXPECT_GE(inWindow.left(), 0);
        EXPECT_TRUE(screen.contains(window->frameGeometry()))
            << window->frameGeometry().width() << "x" << window->frameGeometry().height();
        for (const QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
            if (!b->isVisibleTo(window) || qobject_cast<const QRadioButton *>(b))
                continue;
            EXPECT_TRUE(screen.contains(QRect(b->mapToGlobal(QPoint()), b->size())))
                << b->text().toStdString() << " stands off the screen";
        }
        // Nothing is drawn through the label's right edge.
        const QImage drawn = const_cast<QLabel *>(label)->grab().toImage();
        const QColor ground = label->palette().color(QPalette::Window);
        int cut = 0;
        for (int y = 0; y < drawn.height(); ++y)
            cut += std::abs(drawn.pixelColor(drawn.width() - 1, y).lightness() - ground.lightness()) > 40;
        EXPECT_EQ(cut, 0);
        const QStringList lines = vxtest::shownLines(label);
        const QFontMetrics lfm(label->font());
        const int room = label->contentsRect().width() - 2 * label->margin();
        for (const QString &line : lines)
            EXPECT_LE(lfm.horizontalAdvance(line), room) << line.toStdString();
        EXPECT_LE(int(lines.size()) * lfm.height(), label->contentsRect().height() - 2 * label->margin())
            << lines.join(QLatin1Char('|')).toStdString();
        // Where the label is taller than the room it is shown in, its room
        // scrolls to its end.
        const auto *area = qobject_cast<const QScrollArea *>(label->parentWidget()->parentWidget());
        EXPECT_GE(area ? area->viewport()->height() + area->verticalScrollBar()->maximum() : label->height(),
                  label->height());
        EXPECT_EQ(lines.join(QString()).remove(QLatin1Char(' ')).toStdString(),
                  QString(text).remove(QRegularExpression(QStringLiteral("\\s"))).toStdString())
            << "nothing left out";
        for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")))) {
            if (!word.contains(QLatin1Char('/')) || lfm.horizontalAdvance(word) > room)
                continue;
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(word); }))
                << word.toStdString() << " in " << lines.join(QLatin1Char('|')).toStdString();
        }
    };
    main->move(screen.topLeft() + QPoint(100, 100));
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // Either program's message box, and the text a user selects and copies from it.
        vx::QtPrompter boxes(main.get());
        QString copied;
        QString menued;
        QString dragged;
        QString selected;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll.stop();
            auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            expectReadable(box, label, row.text, "message box");
            EXPECT_TRUE(!row.oneLine || vxtest::shownLines(label).size() == 1);
            EXPECT_EQ(box->text().toStdString(), row.text.toStdString());
            QApplication::clipboard()->clear();
            QTest::keyClick(label, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
            copied = QApplication::clipboard()->text();
            // Copy from its context menu, all of it selected.
            QApplication::clipboard()->clear();
            QTimer::singleShot(0, [] {
                if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                    menu->setActiveAction(menu->actions().first());
                    QTest::keyClick(menu, Qt::Key_Return);
                }
            });
            QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(1, 1), label->mapToGlobal(QPoint(1, 1)));
            QApplication::sendEvent(label, &menuEvent);
            menued = QApplication::clipboard()->text();
            // Dragged over from its first line's start to its last line's end.
            auto mouse = [label](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
                QMouseEvent e(type, at, label->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
                QApplication::sendEvent(label, &e);
            };
            const QPoint end(label->width() - 1, label->height() - 1);
            mouse(QEvent::MouseButtonPress, QPoint(0, 0), Qt::LeftButton);
            mouse(QEvent::MouseMove, end, Qt::LeftButton);
            mouse(QEvent::MouseButtonRelease, end, Qt::NoButton);
            if (QApplication::clipboard()->supportsSelection())
                selected = QApplication::clipboard()->text(QClipboard::Selection);
            QApplication::clipboard()->clear();
            QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
            dragged = QApplication::clipboard()->text();
            box->buttons().first()->click();
        });
        poll.start(5);
        vx::Prompt p;
        p.text = row.text;
        p.icon = vx::Icon::Exclamation;
        boxes.ask(p);
        // Copied, its lines end as the desktop's do.
        const std::string lf = QString(row.text)
                                   .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                   .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                                   .toStdString();
        EXPECT_EQ(copied.toStdString(), lf);
        EXPECT_EQ(menued.toStdString(), lf);
        EXPECT_EQ(dragged.toStdString(), lf);
        if (QApplication::clipboard()->supportsSelection()) {
            EXPECT_EQ(selected.toStdString(), lf);
        }

        // Tolvane's confirmation.
        frmConfirm confirm(main.get());
        confirm.lblWarning->setText(row.text);
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (!confirm.isVisible())
                return;
            answer.stop();
            expectReadable(&confirm, confirm.lblWarning, row.text, "confirmation");
            EXPECT_TRUE(!row.oneLine || vxtest::shownLines(confirm.lblWarning).size() == 1);
            confirm.cmdCancel->click();
        });
        answer.start(5);
        confirm.Confirm();

        // Tolvane's message line, at the window's fixed size: it scrolls
        // when its lines need more room than the window has.
        qputenv("VOXMERE_COM1", row.text.toUtf8());
        main->RepairRecordingMemory();
        expectReadable(main.get(), main->lblProgressMsg, row.text, "message line");
        const QScrollArea *line = main->scrProgressMsg;
        EXPECT_EQ(line->verticalScrollBar()->maximum(),
                  std::max(0, main->lblProgressMsg->height() - line->viewport()->height()));
        expectMessageWhole(row.what);
        EXPECT_EQ(main->size(), QSize(7420 / 15, 5400 / 15));
    }
    qputenv("VOXMERE_COM1", "sim");
}

namespace {

// The widget with the keyboard focus by name, "-" for none.
QString focusName()
{
    const QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("-");
}

// Where the focus goes at each of a number of presses of that key.
QStringList focusWay(QWidget *window, Qt::Key key, int presses)
{
    QStringList way;
    for (int i = 0; i < presses; ++i) {
        QWidget *at = QApplication::focusWidget();
        QTest::keyClick(at ? at : window, key);
        way << focusName();
    }
    return way;
}

// A turn of the wheel over a point of the widget, handed on from child to
// parent while ignored, as the application hands on one from the pointer.
// Returns whether any took it.
bool turnWheel(QWidget *w, QPoint at)
{
    for (; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        if (QApplication::sendEvent(w, &wheel) && wheel.isAccepted())
            return true;
        at = w->mapToParent(at);
    }
    return false;
}

} // namespace

// The message line takes no keyboard focus, as the plain label it once was:
// Tab and Shift+Tab go round each page's own fields alone, whatever the
// message; a click on the message leaves the focus where it was; and the
// wheel over a message longer than its room scrolls it, a short one passes
// the wheel on.
TEST_F(MainWindow, TheMessageLineTakesNoFocusAndTheWheelScrollsIt)
{
    start(1);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    const QString longName = QStringLiteral("/dev/no-such-serial-line-of-a-long-name ").repeated(12);
    const struct
    {
        const char *what;
        int page;
        bool longMessage;
        QStringList round; // the fields Tab visits in turn, as when the message was a plain label
    } rows[] = {
        {"chip information", 0, false, {QStringLiteral("-")}},
        {"chip information, a long message", 0, true, {QStringLiteral("-")}},
        {"recording memory", 2, false, {QStringLiteral("optIndexType"), QStringLiteral("txtIndexVal")}},
        {"recording memory, a long message", 2, true, {QStringLiteral("optIndexType"), QStringLiteral("txtIndexVal")}},
        {"communications", 3, false, {QStringLiteral("cboPort"), QStringLiteral("cboBaudRate")}},
        {"communications, a long message", 3, true, {QStringLiteral("cboPort"), QStringLiteral("cboBaudRate")}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        QTest::mouseClick(main->lblTask[row.page], Qt::LeftButton);
        if (row.longMessage) {
            qputenv("VOXMERE_COM1", longName.toUtf8());
            main->RepairRecordingMemory();
            qputenv("VOXMERE_COM1", "sim");
        }
        QScrollBar *bar = main->scrProgressMsg->verticalScrollBar();
        ASSERT_EQ(bar->maximum() > 0, row.longMessage) << msg().toStdString();
        // Round and round, from wherever the first press puts the focus.
        const QStringList forth = focusWay(main.get(), Qt::Key_Tab, 7);
        const QStringList back = focusWay(main.get(), Qt::Key_Backtab, 7);
        const qsizetype n = row.round.size();
        const qsizetype at = std::max<qsizetype>(0, row.round.indexOf(forth.first()));
        const qsizetype last = at + forth.size() - 1; // where the Tabs left it
        for (qsizetype i = 0; i < forth.size(); ++i) {
            EXPECT_EQ(forth[i], row.round[(at + i) % n]) << forth.join(QLatin1Char(' ')).toStdString();
            EXPECT_EQ(back[i], row.round[(last - 1 - i + n * forth.size()) % n]) << back.join(QLatin1Char(' ')).toStdString();
        }
        // A click on the message, and the wheel over it, with the focus in
        // the page where it has a field.
        if (QWidget *field = main->picTaskWindow[row.page]->findChild<QWidget *>(row.round.first()))
            field->setFocus(Qt::OtherFocusReason);
        const QString before = focusName();
        EXPECT_EQ(before, row.round.first());
        QLabel *line = main->lblProgressMsg;
        const QPoint middle(line->width() / 2, std::min(line->height(), main->scrProgressMsg->height()) / 2);
        QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, middle);
        EXPECT_EQ(focusName(), before) << "a click";
        EXPECT_EQ(turnWheel(line, middle), row.longMessage) << "a short message passes the wheel on";
        EXPECT_EQ(bar->value() > 0, row.longMessage) << "the wheel scrolls a long message";
        EXPECT_EQ(focusName(), before) << "the wheel";
    }
}
