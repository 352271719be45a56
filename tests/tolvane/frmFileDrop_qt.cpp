// The file-drop queue against the in-process chip: rows, statuses, colours
// and icons, cancel, and the prompts after a failure.
#include "Support.h"

#include "tolvane/TaskQueue.h"
#include "tolvane/ui/frmFileDrop.h"
#include "tolvane/ui/frmMain.h"

#include "link/cTolvane.h"
#include "platform/Prompter.h"
#include "platform/QtPrompter.h"
#include "tests/support/Bytes.h"
#include "tests/support/CutFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QMessageBox>
#include <QScrollBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace tolvtest;

namespace {

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 170, 0);

class FileDrop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        chip = freshStart(1);
        main = std::make_unique<frmMain>();
        main->cTolv->setReplyTimeout(5.0);
        tolv::readSettings();
        G.WindowTitle = tolv::windowTitle();
        chip->clearLogs();
    }
    void TearDown() override
    {
        drop.reset();
        main.reset();
        vx::Clock::setSpeed(1);
    }
    // Whether every file went in.
    bool run(const QStringList &paths)
    {
        drop.reset(); // one drop window at a time receives the link's events
        drop = std::make_unique<frmFileDrop>(main.get(), tolv::BuildQueue(paths));
        drop->show();
        return drop->DoFileDrops();
    }
    QTreeWidgetItem *row(int i) const { return drop->lvwFileList->topLevelItem(i - 1); }
    QString status(int i) const { return row(i)->text(2); }
    int icon(int i) const { return row(i)->data(0, Qt::UserRole).toInt(); }

    vx::ScriptedPrompter prompts;
    chipsim::Chip *chip = nullptr;
    std::unique_ptr<frmMain> main;
    std::unique_ptr<frmFileDrop> drop;
};

} // namespace

TEST_F(FileDrop, SendsTheFilesItTakesAndMarksTheOthers)
{
    const QByteArray x = vxtest::dictionaryOf(QByteArray(3000, 'x')), y = markedPcm(1, 2000, 'y');
    QDir().mkpath(QString::fromStdString(vxtest::freshDir("a b")));
    const QString quoted = QString::fromStdString(vxtest::freshDir("a b")) + QStringLiteral("/x.dix");
    {
        QFile f(quoted);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(x);
    }
    const QString upper = writeFile(QStringLiteral("y.PCM"), y);
    QStringList seen;
    QObject::connect(main->cTolv, &cTolvane::ChipStatus, main.get(), [&](int) { seen << status(G.QueueRow); });

    EXPECT_FALSE(run({quoted, upper, QStringLiteral("z.txt")})) << "a file given was skipped";
    ASSERT_EQ(drop->lvwFileList->topLevelItemCount(), 3);
    EXPECT_EQ(row(1)->text(0), QStringLiteral(" X.dix"));
    EXPECT_EQ(row(2)->text(0), QStringLiteral(" Y.pcm"));
    EXPECT_EQ(row(3)->text(0), QStringLiteral(" Z.txt"));
    EXPECT_EQ(seen, QStringList({QStringLiteral("Downloading..."), QStringLiteral("Downloading...")}));
    for (int i : {1, 2}) {
        EXPECT_EQ(status(i), QStringLiteral("Complete"));
        EXPECT_EQ(row(i)->text(1), QStringLiteral("100%"));
        EXPECT_EQ(row(i)->foreground(2).color(), kGreen);
        EXPECT_EQ(icon(i), int(tolv::RowIcon::Complete));
    }
    EXPECT_EQ(status(3), QStringLiteral("ERROR: Invalid file format"));
    QCoreApplication::processEvents();
    EXPECT_EQ(drop->lvwFileList->horizontalScrollBar()->maximum(), 0) << "at the opening size, read without scrolling";
    EXPECT_EQ(row(3)->foreground(2).color(), kRed);
    EXPECT_EQ(icon(3), int(tolv::RowIcon::Failed));
    EXPECT_EQ(chip->downloadCount(), 2);
    EXPECT_EQ(chip->lastDownload(), y);
    EXPECT_TRUE(prompts.prompts().isEmpty());
    // The chip hears the end of the session after the queue, and the port is closed.
    EXPECT_TRUE(chip->acceptedBytes().endsWith(QByteArray("\r\x01" "7h\0", 5)));
    EXPECT_FALSE(G.Comm->PortOpen());
    EXPECT_FALSE(G.FileDropMode);
    EXPECT_FALSE(G.Busy);

    // A name that shows no kind: the file's first bytes do.
    EXPECT_TRUE(run({quoted, upper, writeFile(QStringLiteral("words.obj"), x)})) << "every file went in";
    EXPECT_EQ(chip->downloadCount(), 5);
    EXPECT_EQ(chip->dictionary(), x);
}

TEST_F(FileDrop, CancelStopsAfterTheCurrentFile)
{
    const QString a = writeFile(QStringLiteral("a.dix"), vxtest::dictionaryOf(QByteArray(6000, 'a')));
    const QString b = writeFile(QStringLiteral("b.dix"), vxtest::dictionaryOf(QByteArray(600, 'b')));
    QObject::connect(main->cTolv, &cTolvane::PercentDone, main.get(), [&](int percent, bool &) {
        if (percent >= 20 && !G.CancelRequested)
            drop->cmdCancel->click();
    });
    EXPECT_FALSE(run({a, b, b}));
    EXPECT_TRUE(drop->picCancelAck->isVisible());
    // The notice reads clean over the port display: none of its blue shows through.
    const QRect notice = drop->picCancelAck->geometry();
    ASSERT_TRUE(notice.intersects(drop->lblComInfo[1]->geometry()));
    const QImage shown = drop->grab().toImage();
    int blue = 0;
    for (int y = notice.top(); y <= notice.bottom(); ++y)
        for (int x = notice.left(); x <= notice.right(); ++x)
            blue += shown.pixelColor(x, y).blue() > shown.pixelColor(x, y).red() + 60;
    EXPECT_EQ(blue, 0);
    EXPECT_NE(status(1), QStringLiteral("Complete"));
    EXPECT_EQ(icon(1), int(tolv::RowIcon::Failed));
    EXPECT_EQ(status(2), QStringLiteral("Queued"));
    EXPECT_EQ(status(3), QStringLiteral("Queued"));
    EXPECT_EQ(chip->downloadCount(), 0);
    EXPECT_FALSE(G.Comm->PortOpen());

    // At a larger desktop font the notice still reads to its end.
    const QFont usual = QApplication::font();
    QFont large = usual;
    large.setPointSizeF(usual.pointSizeF() * 1.5);
    QApplication::setFont(large);
    drop.reset();
    drop = std::make_unique<frmFileDrop>(main.get(), tolv::BuildQueue({}));
    const QLabel *ack = drop->lblCancelAck;
    EXPECT_GE(ack->height(), ack->heightForWidth(ack->width()));
    EXPECT_GE(drop->picCancelAck->height(), ack->height());
    EXPECT_LE(drop->picCancelAck->geometry().bottom(), drop->height());
    QApplication::setFont(usual);
}

TEST_F(FileDrop, FailuresAskWhetherToGoOn)
{
    const QString a = writeFile(QStringLiteral("a.sfx"), vxtest::kSoundLibraryHead + QByteArray(2000, 'a'));
    chip->faults().failTransferAtPercent = 50;

    // A failure on an earlier row asks; No leaves the rest queued.
    prompts.queue(vx::Answer::No);
    EXPECT_FALSE(run({a, a, a}));
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().buttons, vx::Buttons::YesNo);
    EXPECT_EQ(prompts.last().icon, vx::Icon::Exclamation);
    EXPECT_EQ(prompts.last().text, QStringLiteral("ERROR: The transfer to the chip failed.\r\nDownload remaining files?"));
    EXPECT_TRUE(status(1).startsWith(QStringLiteral("ERROR: ")));
    EXPECT_EQ(row(1)->foreground(2).color(), kRed);
    EXPECT_EQ(status(2), QStringLiteral("Queued"));
    EXPECT_EQ(status(3), QStringLiteral("Queued"));

    // On the last row only OK. A library the chip finds damaged once it has
    // it all is not shown as sent whole.
    chip->faults().failTransferAtPercent = -1;
    prompts.clear();
    prompts.queue(vx::Answer::Ok);
    EXPECT_FALSE(run({QStringLiteral("nothing.txt"), a}));
    ASSERT_EQ(prompts.prompts().size(), 1);
    EXPECT_EQ(prompts.last().buttons, vx::Buttons::Ok);
    EXPECT_EQ(prompts.last().text, QStringLiteral("ERROR: The sound library is damaged (length or check sum)."));
    EXPECT_EQ(row(2)->text(1), QStringLiteral("99%"));

    // A port that cannot be opened ends the queue without a prompt.
    prompts.clear();
    qputenv("VOXMERE_COM1", "/nonexistent/tty");
    EXPECT_FALSE(run({a, a}));
    qputenv("VOXMERE_COM1", "sim");
    EXPECT_TRUE(status(1).startsWith(QStringLiteral("ERROR: ")));
    EXPECT_EQ(status(2), QStringLiteral("Queued"));
    EXPECT_TRUE(prompts.prompts().isEmpty());

    // A library larger than the chip's recording memory: refused before a
    // byte of it goes out.
    chip->clearLogs();
    prompts.queue(vx::Answer::Ok);
    const qint32 recMem = chip->config().recMemBytes;
    const QByteArray big = vxtest::kSoundLibraryHead + QByteArray(recMem, 's');
    EXPECT_FALSE(run({writeFile(QStringLiteral("big.sfx"), big)}));
    EXPECT_EQ(status(1), QStringLiteral("ERROR: The file big.sfx is %1 bytes long; the chip takes at most %2 bytes.")
                             .arg(big.size())
                             .arg(recMem));
    EXPECT_EQ(row(1)->toolTip(2), status(1)) << "a reason wider than its column reads whole";
    EXPECT_FALSE(chip->acceptedBytes().contains("\x01" "31?"));
}

// A wave whose name merely ends in "pcm", and a chip PCM file for the SV3410,
// which stores none: their rows fail and the queue does not end as sent.
TEST_F(FileDrop, WhatTheChipWouldNotKeepFailsItsRow)
{
    chip->setConfig(chipsim::ChipConfig::forModel(QStringLiteral("SV3410")));
    prompts.queue(vx::Answer::Ok);
    EXPECT_FALSE(run({writeFile(QStringLiteral("tone.xpcm"), QByteArray("RIFF") + QByteArray(100, 'w')),
                      writeFile(QStringLiteral("t42.pcm"), markedPcm(42, 2000, 'p'))}));
    EXPECT_EQ(status(1), QStringLiteral("ERROR: Invalid file format"));
    EXPECT_TRUE(status(2).startsWith(QStringLiteral("ERROR: The file t42.pcm cannot be stored in the SV3410")))
        << status(2).toStdString();
    EXPECT_EQ(icon(2), int(tolv::RowIcon::Failed));
    EXPECT_TRUE(chip->recFiles().isEmpty());
    EXPECT_EQ(chip->downloadCount(), 0);
}

// A file cut short, of each kind whose end or length is fixed, is refused
// before a byte of it goes out, alike by Download a File and by the queue,
// whose end then counts it as not sent (the program's status 1).
TEST_F(FileDrop, ACutFileIsRefusedBeforeAByteEitherWay)
{
    for (const auto &c : vxtest::cutFiles()) {
        const QString path = writeFile(QLatin1String(c.name), c.bytes);
        const QString error = QStringLiteral("ERROR: The file %1 is incomplete: %2").arg(QLatin1String(c.name), QLatin1String(c.why));
        prompts.queueFiles({path});
        main->DownloadChipFile();
        EXPECT_EQ(main->lblProgressMsg->text().remove(QChar(0x2060)), error);
        prompts.queue(vx::Answer::Ok);
        EXPECT_FALSE(run({path})) << c.name;
        EXPECT_EQ(status(1), error);
        EXPECT_EQ(icon(1), int(tolv::RowIcon::Failed));
        EXPECT_FALSE(chip->acceptedBytes().contains("\x01" "31?")) << c.name << ": nothing goes out";
    }
    EXPECT_EQ(chip->downloadCount(), 0);
}

TEST_F(FileDrop, TheFirmwareWarningOpensOverTheQueue)
{
    ConfirmAnswerer cancel(ConfirmAnswerer::Cancel);
    drop = std::make_unique<frmFileDrop>(
        main.get(), tolv::BuildQueue({writeFile(QStringLiteral("m.bin"), chipsim::makeFirmwareImage(1, 0x0305))}));
    drop->move(300, 200);
    drop->show();
    EXPECT_FALSE(drop->DoFileDrops());
    ASSERT_EQ(cancel.seen, 1);
    EXPECT_EQ(cancel.over, drop.get());
    const QPoint off = cancel.where.center() - drop->frameGeometry().center();
    EXPECT_LE(off.manhattanLength(), 4) << off.x() << "," << off.y(); // halves rounded
    EXPECT_EQ(status(1), QStringLiteral("Canceled"));
    EXPECT_EQ(chip->firmwareWrites(), 0);
}

TEST_F(FileDrop, AFailureReadsWholeOverTheDropWindow)
{
    // The program's own prompter, parented to the main window that stays hidden.
    vx::QtPrompter qtPrompter(main.get());
    vx::Prompter *scripted = vx::setPrompter(&qtPrompter);
    QWidget *over = nullptr;
    {
        const vxtest::ShowWatch answer([](QWidget *w) { return qobject_cast<QMessageBox *>(w) != nullptr; },
                                       [&](QWidget *box) {
                                           over = box->parentWidget();
                                           static_cast<QMessageBox *>(box)->button(QMessageBox::Ok)->click();
                                       });
        run({writeFile(QStringLiteral("empty.dix"), {})});
    }
    vx::setPrompter(scripted);
    EXPECT_EQ(status(1), QStringLiteral("ERROR: The file empty.dix is empty."));
    EXPECT_GE(drop->lvwFileList->header()->sectionSize(2), drop->lvwFileList->fontMetrics().horizontalAdvance(status(1)))
        << "the status column shows the whole reason";
    EXPECT_EQ(over, drop.get());
    EXPECT_EQ(qtPrompter.parent(), main.get()) << "the main window's again after the queue";
}

// A queue longer than the list's visible rows: the row being sent, and the
// row a question is about, stand in sight.
TEST_F(FileDrop, TheListScrollsToTheRowBeingSent)
{
    struct Watching : vx::ScriptedPrompter
    {
        std::function<void()> before;
        vx::Reply ask(const vx::Prompt &p) override
        {
            before();
            return ScriptedPrompter::ask(p);
        }
    } asked;
    const QString dix = writeFile(QStringLiteral("w.dix"), vxtest::dictionaryOf(QByteArray(300, 'w')));
    QStringList paths(9, dix);
    paths[6] = writeFile(QStringLiteral("empty.dix"), {});
    QStringList hidden; // "row: when" for each row out of sight at its turn
    bool lastRowHiddenAtFirst = false;
    auto inSight = [&](int i) {
        const QRect shown = drop->lvwFileList->visualItemRect(row(i));
        return shown.top() >= 0 && shown.bottom() < drop->lvwFileList->viewport()->height();
    };
    auto check = [&](const char *when) {
        if (!inSight(G.QueueRow))
            hidden << QStringLiteral("%1: %2").arg(G.QueueRow).arg(QLatin1String(when));
    };
    QObject::connect(main->cTolv, &cTolvane::ChipStatus, main.get(), [&](int) {
        if (G.QueueRow == 1)
            lastRowHiddenAtFirst = !inSight(9);
        check("sent");
    });
    asked.before = [&] { check("asked"); };
    asked.queue(vx::Answer::Yes);
    EXPECT_FALSE(run(paths));
    EXPECT_TRUE(lastRowHiddenAtFirst) << "the list shows fewer rows than the queue holds";
    EXPECT_EQ(asked.prompts().size(), 1);
    EXPECT_EQ(status(9), QStringLiteral("Complete"));
    EXPECT_TRUE(hidden.isEmpty()) << hidden.join(QStringLiteral(", ")).toStdString();
}
