// Downloads into the in-process chip and greeting messages from a text window;
// the chip's tasks over a line that takes its time (svchip).

#include "app/Globals.h"
#include "app/documents/ui/CompileDrivers.h"
#include "app/documents/ui/Documents.h"
#include "app/documents/ui/frmDictionary.h"
#include "app/documents/ui/TextBox.h"
#include "app/documents/ui/frmTextBox.h"
#include "app/panels/ui/frmCpanels.h"
#include "app/soundlib/ui/frmSoundLib.h"
#include "app/shell/ui/frmProgress.h"
#include "app/startup/ChipLink.h"
#include "app/startup/ui/ChipDownloads.h"
#include "app/startup/ui/GreetingMessage.h"
#include "app/startup/ui/Speaking.h"
#include "app/startup/ui/StatusBar.h"
#include "app/startup/ui/frmMDI.h"
#include "chipsim/Chip.h"
#include "chipsim/SimBackend.h"
#include "common/TextUtil.h"
#include "components/lexmold/cLexmold.h"
#include "link/cTolvane.h"
#include "platform/Folders.h"
#include "platform/Prompter.h"
#include "tests/app/documents/GridTesting.h"
#include "tests/support/Bytes.h"
#include "tests/support/CutFiles.h"
#include "tests/support/Files.h"
#include "tests/support/TestEnv.h"
#include "tests/support/SimLink.h"
#include "tests/support/Svchip.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>


namespace {

class Downloads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetGlobals();
        link = vxtest::openSimLink(QStringLiteral("115200,N,8,1"), QByteArray("\r\x18"));
        chip = chipsim::simulatedChip(1);
        main = std::make_unique<frmMDI>();
        QObject::connect(link.get(), &cTolvane::PercentDone, main.get(), &frmMDI::cTolv_PercentDone,
                         Qt::DirectConnection);
        Port = 1;
        ChipModel = QStringLiteral("SV3420");
        DownloadTitle = QStringLiteral("SV3420 Download");
        dir = QString::fromStdString(vxtest::freshDir("downloads")) + QLatin1Char('/');
    }
    void TearDown() override
    {
        ResetDocuments();
        vxtest::closeSimLink(link);
        main.reset();
    }

    QString write(const QString &name, const QByteArray &bytes) { return vxtest::writeFileIn(dir, name, bytes); }

    QString panel(int n) const { return main->sbStatusBar->PanelText(n); }

    // What every transfer leaves behind, whatever its outcome.
    void expectRestored() const
    {
        EXPECT_FALSE(Busy);
        EXPECT_EQ(frmProgress::loaded(), nullptr);
        EXPECT_EQ(panel(1), QStringLiteral("For Help, press F1"));
    }

    vx::ScriptedPrompter prompter;
    std::unique_ptr<frmMDI> main;
    std::unique_ptr<cTolvane> link;
    chipsim::Chip *chip = nullptr;
    QString dir;
};

const QByteArray kDix = vxtest::dictionaryOf(QByteArray(4000, 'd'));

TEST_F(Downloads, DictionaryArrivesAndNamesItself)
{
    const QString path = write(QStringLiteral("fixture.dix"), kDix);
    prompter.queue(vx::Answer::Ok);
    DownloadDictionary(path);
    EXPECT_EQ(chip->dictionary(), kDix);
    EXPECT_EQ(prompter.last().text, QStringLiteral("'Fixture.dix' was successfully downloaded. "));
    EXPECT_EQ(prompter.last().icon, vx::Icon::Information);
    EXPECT_EQ(prompter.last().title, QStringLiteral("SV3420 Download"));
    EXPECT_EQ(panel(5), QStringLiteral("Dictionary: Fixture.dix "));
    EXPECT_TRUE(DictionaryKnown);
    expectRestored();
}

TEST_F(Downloads, FailedCancelledAndRefusedTransfersAreNeverSuccesses)
{
    const QString before = panel(5);
    chipsim::ChipConfig slow = chip->config();
    slow.storeBytesPerSecond = 1e6;
    chip->setConfig(slow);
    chipsim::ChipFaults f;
    f.failTransferAtPercent = 50;
    chip->setFaults(f);
    const QString path = write(QStringLiteral("words.dix"), vxtest::dictionaryOf(QByteArray(29000, 'e')));
    prompter.queue(vx::Answer::Ok);
    DownloadDictionary(path);
    EXPECT_EQ(prompter.last().text, QStringLiteral("ERROR: The transfer to the chip failed."));
    EXPECT_EQ(prompter.last().icon, vx::Icon::Exclamation);
    EXPECT_EQ(panel(5), before);
    EXPECT_FALSE(DictionaryKnown);
    expectRestored();

    // A missing file is the link's error too.
    chip->setFaults({});
    prompter.queue(vx::Answer::Ok);
    DownloadSoundLibrary(dir + QStringLiteral("gone.sfx"));
    EXPECT_TRUE(prompter.last().text.startsWith(QStringLiteral("ERROR: ")));
    expectRestored();

    // A chip PCM file in the plain form carries no command: the chip would
    // keep nothing of it.
    chip->clearLogs();
    prompter.queue(vx::Answer::Ok);
    DownloadFile(write(QStringLiteral("W2.pcm"), vxtest::plainPcm(QByteArray(100, 'p'))));
    EXPECT_TRUE(prompter.last().text.startsWith(
        QStringLiteral("ERROR: The file W2.pcm is a chip PCM file in the SV3410 form")));
    EXPECT_EQ(chip->downloadCount(), 0);
    EXPECT_TRUE(chip->recFiles().isEmpty());
    expectRestored();

    // The older chip refuses chip PCM files before anything is sent.
    IsOlderChip = true;
    chip->clearLogs();
    prompter.queue(vx::Answer::Ok);
    DownloadFile(write(QStringLiteral("X.PCM"), QByteArray(100, 'p')));
    EXPECT_TRUE(prompter.last().text.startsWith(
        QStringLiteral("ERROR: PCM data files cannot be stored in the SV3410; they can only be played")));
    EXPECT_EQ(chip->downloadCount(), 0);
    expectRestored();
}

// File > Download of a file cut short, of each kind whose end or length is
// fixed: refused before a byte of it goes out, never a success.
TEST_F(Downloads, ACutFileIsRefusedBeforeAByte)
{
    for (const auto &c : vxtest::cutFiles()) {
        chip->clearLogs();
        prompter.queueFiles({write(QLatin1String(c.name), c.bytes)});
        prompter.queue(vx::Answer::Ok);
        main->RunCommand(QStringLiteral("mnuFileDnld"));
        EXPECT_EQ(prompter.last().text,
                  QStringLiteral("ERROR: The file %1 is incomplete: %2").arg(QLatin1String(c.name), QLatin1String(c.why)));
        EXPECT_FALSE(chip->acceptedBytes().contains("\x01" "31?")) << c.name << ": nothing goes out";
        expectRestored();
    }
    EXPECT_EQ(chip->downloadCount(), 0);
    EXPECT_FALSE(DictionaryKnown);
}

TEST_F(Downloads, CancelOnTheProgressStopsTheTransferAndFreesThePort)
{
    const QByteArray pcm = chipsim::makeMarkedPcm(78, 1, QByteArray(200 * 1024, 'p'));
    const QString path = write(QStringLiteral("long.pcm"), pcm);
    bool cancelShown = false, armed = true;
    QObject::connect(link.get(), &cTolvane::PercentDone, main.get(), [&](int percent, bool &) {
        frmProgress *p = frmProgress::loaded();
        if (armed && percent >= 10 && p && !StopRequested) {
            cancelShown = p->cmdCancel->isVisible();
            p->cmdCancel->click();
        }
    });
    prompter.queue(vx::Answer::Ok);
    DownloadFile(path);
    EXPECT_TRUE(cancelShown);
    EXPECT_EQ(prompter.last().text,
              QStringLiteral("ERROR: The transfer of 'Long.pcm' was cancelled before it was complete."));
    EXPECT_EQ(chip->downloadCount(), 0);
    EXPECT_EQ(chip->writeLog().last().bytes, QByteArray(1, '\xFF')) << "the chip was told to drop the transfer";
    expectRestored();

    // The port is left open and usable: the next download arrives whole.
    ASSERT_TRUE(Comm->PortOpen());
    armed = false;
    prompter.queue(vx::Answer::Ok);
    DownloadFile(path);
    EXPECT_EQ(prompter.last().text, QStringLiteral("'Long.pcm' was successfully downloaded. "));
    EXPECT_EQ(chip->lastDownload(), pcm);
}

// A download paced by the chip mostly waits for CTS. Each wait sleeps until
// the chip lowers or raises CTS or a 5 ms look is due: a few wake-ups a
// block, where a wait that spun would take dozens. (The processor time this
// costs is bench_downloads' figure.)
TEST_F(Downloads, WaitingForTheLineCostsNoProcessor)
{
    chipsim::ChipConfig cfg = chip->config();
    cfg.storeBytesPerSecond = 11520; // the line's own pace: the program mostly waits for CTS
    cfg.transferLineTime = true;
    chip->setConfig(cfg);
    const QString path =
        write(QStringLiteral("paced.pcm"), chipsim::makeMarkedPcm(78, 1, QByteArray(64 * 1024 - 17, 'p')));
    prompter.queue(vx::Answer::Ok);
    chip->clearLogs();
    const quint64 wakeUpsBefore = Comm->wakeUps();
    DownloadFile(path);
    EXPECT_EQ(prompter.last().text, QStringLiteral("'Paced.pcm' was successfully downloaded. "));
    const auto blocks = quint64(chip->writeLog().size());
    ASSERT_GT(blocks, 500u);
    EXPECT_LE(Comm->wakeUps() - wakeUpsBefore, 6 * blocks) << blocks << " blocks";
}

// A task on the chip leaves the window the user works in active, maximised
// or not as it was: the control panels stay where they were.
TEST_F(Downloads, AChipTaskLeavesTheUsersWindowWhereItWas)
{
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    ShowControlPanel();
    RegisterSoundLibDocuments();
    NewSoundLibDocument(); // the window itself holds the focus, as a library just opened does
    DocumentWindow *lib = ActiveDocument();
    ASSERT_NE(lib, nullptr);
    auto *sub = qobject_cast<QMdiSubWindow *>(lib->frame());
    ASSERT_NE(sub, nullptr);
    AudioPlayer = 0; // sounds play on the chip
    const QString tgx = write(QStringLiteral("tune.tgx"), QByteArray("v1qc4"));
    const QString pcm = write(QStringLiteral("hello.pcm"), vxtest::plainPcm(QByteArray(64, 'p')));
    int otherActivated = 0;
    QObject::connect(main->MDIClient, &QMdiArea::subWindowActivated, main.get(), [&](QMdiSubWindow *w) {
        otherActivated += w && w != sub;
    });
    for (const bool maximised : {true, false}) {
        for (const QString &path : {tgx, pcm}) {
            SCOPED_TRACE(path.toStdString() + (maximised ? " maximised" : ""));
            maximised ? sub->showMaximized() : sub->showNormal();
            lib->SetFocus();
            ASSERT_EQ(main->MDIClient->activeSubWindow(), sub);
            otherActivated = 0;
            // While it plays the user looks at another window and comes back.
            bool cameBack = false;
            QTimer whilePlaying;
            whilePlaying.setInterval(2);
            QObject::connect(&whilePlaying, &QTimer::timeout, [&] {
                if (!Busy)
                    return;
                whilePlaying.stop();
                QWidget elsewhere;
                elsewhere.show();
                elsewhere.activateWindow();
                const bool away = QTest::qWaitForWindowActive(&elsewhere);
                elsewhere.hide();
                main->activateWindow();
                cameBack = away && QTest::qWaitForWindowActive(main.get()) && Busy;
            });
            whilePlaying.start();
            prompter.queueFiles({path});
            main->RunCommand(QStringLiteral("mnuFilePlay"));
            EXPECT_TRUE(cameBack);
            EXPECT_FALSE(Busy);
            EXPECT_EQ(otherActivated, 0);
            EXPECT_EQ(main->MDIClient->activeSubWindow(), sub);
            EXPECT_EQ(sub->isMaximized(), maximised);
            EXPECT_EQ(ActiveDocument(), lib);
        }
    }
}

TEST_F(Downloads, GreetingFromTheTextWindow)
{
    NewTextDocument();
    auto *text = qobject_cast<frmTextBox *>(ActiveDocument());
    ASSERT_NE(text, nullptr);
    const QString path = dir + QStringLiteral("hello.grt");

    // Too long by one, and a refused command: messages, and no file.
    text->txtInputBox->setText(QString(236, QLatin1Char('a')));
    prompter.queue(vx::Answer::Ok);
    CreateGreetingMessage(path);
    EXPECT_TRUE(prompter.last().text.contains(QStringLiteral("235 bytes by 1 bytes.")));
    EXPECT_EQ(prompter.last().helpTopic, 289);
    text->txtInputBox->setText(QStringLiteral("Hi ~245l there"));
    prompter.queue(vx::Answer::Ok);
    CreateGreetingMessage(path);
    EXPECT_EQ(prompter.last().text,
              QStringLiteral("'L' command not allowed in Greeting messages. Process terminated. "));
    EXPECT_FALSE(QFileInfo::exists(path));

    // Written, offered, downloaded; the CR follows.
    text->txtInputBox->setText(QStringLiteral("Hi ~5s\nthere"));
    prompter.queue(vx::Answer::Yes);
    prompter.queue(vx::Answer::Ok);
    CreateGreetingMessage(path);
    const QByteArray expected = QByteArray("\r\r\x18\x1e\x01" "255wHi \x01" "5s\r\nthere", 22) + '\0';
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), expected);
    EXPECT_EQ(prompter.prompts().at(prompter.prompts().size() - 2).defaultButton, 2);
    EXPECT_EQ(chip->greeting(), expected);
    EXPECT_TRUE(prompter.last().text.startsWith(QStringLiteral("The greeting file 'Hello.grt' was successfully")));
    EXPECT_EQ(chip->writeLog().last().bytes, QByteArray("\r"));
    expectRestored();

    // The offer sends the greeting it wrote, whatever the name the user gave it.
    for (const char *name : {"hello.msg", "hello.bin"}) {
        chip->clearLogs();
        prompter.queue(vx::Answer::Yes);
        prompter.queue(vx::Answer::Ok);
        CreateGreetingMessage(dir + QLatin1String(name));
        EXPECT_TRUE(prompter.last().text.startsWith(QStringLiteral("The greeting file '") +
                                                    ProperCase(QLatin1String(name)) +
                                                    QStringLiteral("' was successfully downloaded.")))
            << prompter.last().text.toStdString();
        ASSERT_EQ(chip->downloads().size(), 1) << name;
        EXPECT_EQ(chip->downloads()[0].kind, chipsim::DownloadKind::Greeting) << name;
        EXPECT_EQ(chip->greeting(), expected) << name;
        expectRestored();
    }

    // A folder that is not there: one message, no file.
    prompter.queue(vx::Answer::Ok);
    CreateGreetingMessage(dir + QStringLiteral("none/hello.grt"));
    EXPECT_TRUE(prompter.last().text.startsWith(QStringLiteral("Error 75: ")));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("none")));

    // A line typed with Shift+Enter goes in as CR LF; a character the code
    // page lacks is named first, and a No writes nothing.
    const QString other = dir + QStringLiteral("other.grt");
    text->txtInputBox->setText(QStringLiteral("Hi\u2028\u017cona"));
    const auto asked = prompter.prompts().size();
    prompter.queue(vx::Answer::No);
    CreateGreetingMessage(other);
    ASSERT_EQ(prompter.prompts().size(), asked + 1);
    EXPECT_TRUE(prompter.last().text.startsWith(QStringLiteral("Other.grt holds")));
    EXPECT_TRUE(prompter.last().text.endsWith(QStringLiteral("\r\n\r\n\u017c\r\n\r\nSave anyway?")));
    EXPECT_EQ(prompter.last().defaultButton, 2);
    EXPECT_FALSE(QFileInfo::exists(other));
    prompter.queue(vx::Answer::Yes);
    prompter.queue(vx::Answer::No);
    CreateGreetingMessage(other);
    EXPECT_EQ(vxtest::readAll(other), QByteArray("\r\r\x18\x1e\x01" "255wHi\r\n?ona", 17) + '\0');
}

// The chip's tasks over a line that takes its time: svchip on a
// pseudo-terminal through the real serial backend, the program's clock at
// real speed. Each file takes the line longer than the 2 s the link waits
// for the chip's answer, so a task that hands the port its bytes and starts
// waiting at once gives up while they still go out.

class SerialLine;

// What a task must leave: the last message it shows (none but the questions
// it asks when empty), and what the chip then holds.
struct LineOutcome
{
    QString shows;
    QByteArray kind;          // the kind of every transfer
    QList<QByteArray> files;  // stored whole, in this order
    QByteArray played;        // a real-time sound, played to its end mark
    QByteArray spoken;
    int firmwareFirst = -1, firmwareSecond = -1;
};

struct LineRow
{
    const char *name;
    int baud;
    QStringList chip; // svchip's options
    // The user's command, its answers queued first.
    std::function<LineOutcome(SerialLine &)> task;
};

class SerialLine : public ::testing::TestWithParam<LineRow>
{
public:
    void SetUp() override
    {
        ResetGlobals();
        ResetDocuments();
        RegisterTextDocuments();
        RegisterDictionaryDocuments();
        // A message where none belongs is counted, not fatal.
        prompter.setLenient(true);
        dir = QString::fromStdString(vxtest::freshDir("serial-line")) + QLatin1Char('/');
        TempFolder = QString::fromStdString(vxtest::freshDir("serial-line-temp")) + QLatin1Char('/');
        const QString program = QString::fromStdString(vxtest::freshDir("serial-line-program"));
        QDir(program).mkpath(QStringLiteral("Bin"));
        vx::setProgramFolder(program);
        DicCompiler = &lexmold;
        main = std::make_unique<frmMDI>();
    }
    void TearDown() override
    {
        ResetDocuments();
        vxtest::closeSimLink(link);
        main.reset();
        DicCompiler = nullptr;
        vx::setProgramFolder(QString());
    }

    // The program's port on the chip, as start-up leaves it once the chip is
    // identified.
    void open(const QString &device)
    {
        link = vxtest::openDeviceLink(device, settings());
        QObject::connect(link.get(), &cTolvane::PercentDone, main.get(), &frmMDI::cTolv_PercentDone,
                         Qt::DirectConnection);
        QObject::connect(link.get(), &cTolvane::CommEvent, main.get(), &frmMDI::cTolv_CommEvent);
        Port = 1;
        IdentifyChip();
    }
    [[nodiscard]] QString settings() const { return QStringLiteral("%1,N,8,1").arg(GetParam().baud); }
    QString write(const QString &name, const QByteArray &bytes) { return vxtest::writeFileIn(dir, name, bytes); }

    vx::ScriptedPrompter prompter;
    std::unique_ptr<frmMDI> main;
    std::unique_ptr<cTolvane> link;
    cLexmold lexmold;
    QString dir;
};

QByteArray sha1(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

// Bytes that vary, none of them the end mark of real-time sound (0x80).
QByteArray pattern(qsizetype n)
{
    QByteArray b(n, '\0');
    for (qsizetype i = 0; i < n; ++i)
        b[i] = char(i % 127 + 1);
    return b;
}

LineOutcome downloadPcm(SerialLine &t, qsizetype samples)
{
    const QByteArray pcm = chipsim::makeMarkedPcm(78, 5, pattern(samples));
    t.prompter.queueFiles({t.write(QStringLiteral("take.pcm"), pcm)});
    t.prompter.queue(vx::Answer::Ok);
    t.main->RunCommand(QStringLiteral("mnuFileDnld"));
    LineOutcome want;
    want.shows = QStringLiteral("'Take.pcm' was successfully downloaded. ");
    want.kind = "chippcm";
    want.files = {pcm};
    return want;
}

// A dictionary of that many rules (a source holds at most 2000), compiled,
// and the download it offers taken.
LineOutcome compileDictionary(SerialLine &t, int rules)
{
    NewDictionaryDocument();
    auto *w = qobject_cast<frmDictionary *>(ActiveDocument());
    if (!w) {
        ADD_FAILURE() << "no dictionary window";
        return {};
    }
    QStringList lines;
    for (int i = 0; i < rules; ++i)
        lines << QStringLiteral("(%1%2%3)=AO F AO F AO F AO F AO F")
                     .arg(QLatin1Char(char('A' + i / 676)))
                     .arg(QLatin1Char(char('A' + i / 26 % 26)))
                     .arg(QLatin1Char(char('A' + i % 26)));
    w->vbalGrid1->setRows(gridtest::rowsOf(lines));
    const QString dix = t.dir + QStringLiteral("words.dix");
    t.prompter.queueFiles({dix});
    t.prompter.queue(vx::Answer::Yes);
    t.prompter.queue(vx::Answer::Ok);
    CompileDictionary();
    LineOutcome want;
    want.shows = QStringLiteral("'Words.dix' was successfully downloaded. ");
    want.kind = "dictionary";
    want.files = {vxtest::readAll(dix)};
    return want;
}

// The chip (an SM340A) has firmware 0100 in both halves; Bin/ holds newer
// images of this size.
LineOutcome updateChipset(SerialLine &t, int size)
{
    const QByteArray first = chipsim::makeFirmwareImage(1, 0x0305, size);
    const QByteArray second = chipsim::makeFirmwareImage(2, 0x0306, size);
    vxtest::writeAll(vx::programFolder() + QStringLiteral("/Bin/m$8a13f6.bin"), first);
    vxtest::writeAll(vx::programFolder() + QStringLiteral("/Bin/m$92e05b.bin"), second);
    t.prompter.queue(vx::Answer::Yes);
    t.prompter.queue(vx::Answer::Ok);
    EXPECT_TRUE(CheckChipsetUpdate());
    LineOutcome want;
    want.kind = "firmware";
    want.files = {second, first};
    want.firmwareFirst = 0x0305;
    want.firmwareSecond = 0x0306;
    return want;
}

// File > Play of a plain chip PCM file at rate code 78 (617000 / 77 samples
// a second).
LineOutcome playPcm(SerialLine &t, double seconds)
{
    AudioPlayer = 0; // sounds play on the chip
    const QByteArray data = pattern(qsizetype(seconds * 617000 / 77));
    t.prompter.queueFiles({t.write(QStringLiteral("tune.pcm"), vxtest::plainPcm(data))});
    t.main->RunCommand(QStringLiteral("mnuFilePlay"));
    EXPECT_FALSE(Playing);
    LineOutcome want;
    want.played = data;
    return want;
}

// A text of some hundreds of words spoken with the spoken word highlighted.
LineOutcome speakText(SerialLine &, int sentences)
{
    NewTextDocument();
    auto *w = qobject_cast<frmTextBox *>(ActiveDocument());
    if (!w) {
        ADD_FAILURE() << "no text window";
        return {};
    }
    QStringList text;
    for (int i = 0; i < sentences; ++i)
        text << QStringLiteral("the quick brown fox jumps over the lazy dog");
    w->txtInputBox->setText(text.join(QLatin1Char(' ')));
    PlayTextOrRecording();
    // Each word behind its blank, then the closing comma's.
    LineOutcome want;
    want.spoken = ' ' + text.join(QLatin1Char(' ')).toLatin1() + " ,";
    return want;
}

const QStringList kSm340a{QStringLiteral("--module"), QStringLiteral("2"), QStringLiteral("--firmware"),
                          QStringLiteral("0100,0100")};
const QStringList kQuickSpeech{QStringLiteral("--pace"), QStringLiteral("0.001")};

const LineRow kLineRows[] = {
    {"Download", 115200, {}, [](SerialLine &t) { return downloadPcm(t, 100 * 1024); }},
    {"DownloadAt9600", 9600, {}, [](SerialLine &t) { return downloadPcm(t, 3 * 1024); }},
    {"CompiledDictionary", 115200, {}, [](SerialLine &t) { return compileDictionary(t, 1900); }},
    {"CompiledDictionaryAt9600", 9600, {}, [](SerialLine &t) { return compileDictionary(t, 200); }},
    {"ChipsetUpdate", 115200, kSm340a, [](SerialLine &t) { return updateChipset(t, 40 * 1024); }},
    {"ChipsetUpdateAt9600", 9600, kSm340a, [](SerialLine &t) { return updateChipset(t, 3 * 1024); }},
    {"RealTimePlay", 115200, {}, [](SerialLine &t) { return playPcm(t, 10); }},
    {"RealTimePlayAt9600", 9600, {}, [](SerialLine &t) { return playPcm(t, 3); }},
    {"Speaking", 115200, kQuickSpeech, [](SerialLine &t) { return speakText(t, 40); }},
    {"SpeakingAt9600", 9600, kQuickSpeech, [](SerialLine &t) { return speakText(t, 40); }},
};

TEST_P(SerialLine, TheTaskWaitsForTheLineAndTheChipHoldsAllOfIt)
{
    vxtest::Svchip chip;
    ASSERT_NO_FATAL_FAILURE(chip.start(GetParam().chip));
    open(chip.device());
    const LineOutcome want = GetParam().task(*this);
    EXPECT_FALSE(Busy);
    EXPECT_EQ(Comm->Settings(), settings());
    EXPECT_EQ(prompter.unanswered(), 0) << prompter.last().text.toStdString();
    EXPECT_EQ(prompter.pending(), 0);
    if (!want.shows.isEmpty()) {
        ASSERT_FALSE(prompter.prompts().isEmpty());
        EXPECT_EQ(prompter.last().text.toStdString(), want.shows.toStdString());
    }
    // What the chip holds while the program still has its port, as a board
    // would: a port closed in the meantime would change the speed under
    // bytes the emulator has yet to read.
    const vxtest::ChipReport r = chip.end();
    vxtest::closeSimLink(link);

    ASSERT_EQ(r.downloads.size(), want.files.size()) << r.transfers().join(QStringLiteral(", ")).toStdString();
    for (qsizetype i = 0; i < want.files.size(); ++i) {
        EXPECT_GT(double(want.files[i].size()) * 10 / GetParam().baud, 2.0) << i << ": on the line past a reply wait";
        EXPECT_EQ(r.downloads[i].kind, want.kind) << i;
        EXPECT_EQ(r.downloads[i].result, 0) << i;
        EXPECT_EQ(r.downloads[i].size, want.files[i].size()) << i;
        EXPECT_EQ(r.downloads[i].sha1, sha1(want.files[i])) << i << ": stored whole";
    }
    if (want.played.isEmpty()) {
        EXPECT_TRUE(r.plays.isEmpty());
    } else {
        ASSERT_EQ(r.plays.size(), 1);
        EXPECT_EQ(r.plays[0].size, want.played.size());
        EXPECT_EQ(r.plays[0].samples, want.played.size());
        EXPECT_EQ(r.plays[0].sha1, sha1(want.played));
        EXPECT_TRUE(r.plays[0].ended);
    }
    if (!want.spoken.isEmpty()) {
        EXPECT_EQ(r.spoken.toStdString(), want.spoken.toStdString());
    }
    if (want.firmwareFirst >= 0) {
        EXPECT_EQ(r.firmwareFirst, want.firmwareFirst);
        EXPECT_EQ(r.firmwareSecond, want.firmwareSecond);
    }
    EXPECT_EQ(r.lost, 0) << "no byte went at a speed the chip did not listen at";
    EXPECT_FALSE(r.transferOpen);
}

INSTANTIATE_TEST_SUITE_P(Svchip, SerialLine, ::testing::ValuesIn(kLineRows),
                         [](const ::testing::TestParamInfo<LineRow> &row) { return std::string(row.param.name); });

} // namespace
