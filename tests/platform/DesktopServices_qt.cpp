#include "platform/FileNames.h"
#include "platform/Help.h"
#include "platform/Launcher.h"
#include "platform/Prompter.h"
#include "platform/QtPrompter.h"
#include "platform/SoundPlayer.h"
#include "platform/ui/WrittenLines.h"
#include "tests/support/Files.h"
#include "tests/support/TestEnv.h"
#include "tests/support/Ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QFont>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vx;

namespace {

// Whether a shown window is of that kind, for vxtest::ShowWatch.
template <typename Window>
bool isA(QWidget *w)
{
    return qobject_cast<Window *>(w) != nullptr;
}

// Counts the events of one type sent to an object while the count lives.
class EventCount : public QObject
{
public:
    EventCount(QObject *watched, QEvent::Type type) : mType(type) { watched->installEventFilter(this); }
    [[nodiscard]] int count() const { return mCount; }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        mCount += e->type() == mType;
        return false;
    }

private:
    QEvent::Type mType;
    int mCount = 0;
};

} // namespace

TEST(Launcher, StartsAProgramWithoutAShellAndReportsOneThatCannotStart)
{
    QString error;
    EXPECT_TRUE(startProgram(QStringLiteral("/bin/true"), {QStringLiteral("a b; rm -rf /")}, &error));
    EXPECT_FALSE(startProgram(QStringLiteral("/no/such/editor"), {}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("/no/such/editor"))) << error.toStdString();
    EXPECT_FALSE(startProgram(QStringLiteral("  "), {}, &error));
}

TEST(Help, AMissingHelpFileIsAMessageNotAFailure)
{
    ScriptedPrompter script;
    script.queue(Answer::Ok);
    const QString missing = QString::fromStdString(vxtest::freshDir("help")) + QStringLiteral("/Voxmere_Help.html");
    setHelpFilePath(missing);
    EXPECT_FALSE(showHelpTopic(184));
    ASSERT_EQ(script.prompts().size(), 1);
    EXPECT_EQ(script.last().text, QStringLiteral("The help file %1 is missing.").arg(missing));
    EXPECT_EQ(script.last().icon, Icon::Exclamation);

    // A help file that is there, with no browser to show it (no handler on
    // this platform), says so.
    const QString help = QString::fromStdString(vxtest::freshDir("help-there")) + QStringLiteral("/Voxmere_Help.html");
    ASSERT_TRUE(QFile(help).open(QIODevice::WriteOnly));
    setHelpFilePath(help);
    script.queue(Answer::Ok);
    EXPECT_FALSE(showHelpTopic(184));
    EXPECT_EQ(script.last().text,
              QStringLiteral("No web browser could be started to show the help file %1.").arg(help));
    setHelpFilePath(QString());
}

TEST(SoundPlayer, AMissingFileOrNoOutputDeviceIsAMessage)
{
    SoundPlayer player;
    QString error;
    EXPECT_FALSE(player.play(QStringLiteral("/no/such/sound.wav"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("/no/such/sound.wav")));
    // A pipe under a sound's name is no sound to play.
    const QString pipe = QString::fromStdString(vxtest::freshDir("sound-pipe")) + QStringLiteral("/pipe.wav");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_FALSE(player.play(pipe, &error));
    EXPECT_EQ(error, QStringLiteral("The file %1 was not found.").arg(pipe));

    const QString wav = QString::fromStdString(vxtest::freshDir("sound")) + QStringLiteral("/beep.wav");
    QFile f(wav);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A valid, empty 8-bit mono wave.
    f.write(QByteArray("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x11\x2b\0\0\x11\x2b\0\0\x01\0\x08\0data\0\0\0\0", 44));
    f.close();
    error.clear();
    const bool started = player.play(wav, &error);
    if (!SoundPlayer::hasOutputDevice()) {
        EXPECT_FALSE(started);
        EXPECT_TRUE(error.startsWith(QStringLiteral("No sound output device"))) << error.toStdString();
    }
    player.stop();

    // A name that is not UTF-8 is found by its bytes.
    const QByteArray raw = QFile::encodeName(wav).chopped(8) + "caf\xe9.wav";
    ASSERT_EQ(::link(QFile::encodeName(wav).constData(), raw.constData()), 0);
    error.clear();
    player.play(fileNameFromBytes(raw), &error);
    EXPECT_FALSE(error.contains(QStringLiteral("not found"))) << error.toStdString();
    player.stop();
}

// The program runs in its own folder; a file dialog with no folder of its
// own starts at the user's home instead.
TEST(QtPrompter, AFileDialogWithoutAFolderStartsAtHome)
{
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(vxtest::freshDir("prompter-cwd"))));
    QString shown;
    const vxtest::ShowWatch answer(isA<QFileDialog>, [&](QWidget *w) {
        auto *dlg = static_cast<QFileDialog *>(w);
        shown = dlg->directory().absolutePath();
        dlg->reject();
    });
    QtPrompter prompter;
    Prompt p;
    p.kind = PromptKind::OpenFile;
    p.title = QStringLiteral("Open");
    EXPECT_FALSE(prompter.ask(p).accepted);
    QDir::setCurrent(before);
    EXPECT_EQ(shown, QDir(QDir::homePath()).absolutePath());
}

// The name typed into a file dialog, then Enter: what is chosen, where the
// dialog goes, or what it says while it stays open. A save dialog takes the
// name as typed, quotation marks and all: a name wholly in one pair of marks
// is what stands inside, with no extension added. A leading "~" is a home
// folder in every form of the name, in every kind of dialog; a folder that is
// not there is said in one line.
TEST(QtPrompter, AFileDialogReadsTheNameAsTyped)
{
    const QString dir = QString::fromStdString(vxtest::freshDir("typed"));
    ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("sub")));
    const struct
    {
        PromptKind kind;
        const char *title;
        const char *filter;
        const char *suffix;
    } kinds[] = {
        {PromptKind::SaveFile, "Save Text File As", "Text File (*.txt)|*.txt|All Files (*.*)|*.*", "txt"},
        {PromptKind::SaveFile, "Save Wave File As", "Wave File (*.wav)", "wav"},
        {PromptKind::OpenFile, "Choose File to Open", "Text Files (*.txt)|*.txt|All Files (*.*)|*.*", ""},
        {PromptKind::Folder, "Select the location", "", ""},
    };
    enum { Text, Wave, Open, Folder };
    // Each kind has a home of its own: "docs" in it, and for those that
    // choose what is there, a file "x" and a file "y.v2".
    QString homes[std::size(kinds)];
    for (size_t k = 0; k < std::size(kinds); ++k) {
        homes[k] = QString::fromStdString(vxtest::freshDir("typed-home"));
        ASSERT_TRUE(QDir(homes[k]).mkdir(QStringLiteral("docs")));
        if (kinds[k].kind != PromptKind::SaveFile)
            for (const char *name : {"/x", "/y.v2"})
                vxtest::writeAll(homes[k] + QLatin1String(name), "x");
    }
    // Another user's home, as the system names it.
    const passwd *user = ::getpwuid(::getuid());
    const QString userName = user ? QString::fromLocal8Bit(user->pw_name) : QString();
    const QString userHome = user ? QDir::cleanPath(QString::fromLocal8Bit(user->pw_dir)) : QString();
    const QString tooLong(300, QLatin1Char('n'));
    // $D the dialog's folder, $P the one above it, $H the home, $U the
    // user's home by name; "said:" a notice, "in:" the folder the dialog
    // stays in, "chose:" what it gave back.
    const struct
    {
        int kind;
        QString typed;
        const char *outcome;
    } rows[] = {
        {Text, QStringLiteral("odd \"q\".txt"), "chose:$D/odd \"q\".txt"},
        {Text, QStringLiteral("odd \"q\""), "chose:$D/odd \"q\".txt"},
        {Text, QStringLiteral("plain"), "chose:$D/plain.txt"},
        {Text, QStringLiteral("\"notes.v2\""), "chose:$D/notes.v2"},
        {Text, QStringLiteral("\"notes\""), "chose:$D/notes"},
        {Text, QStringLiteral("\"a\" \"b\""), "chose:$D/\"a\" \"b\".txt"},
        {Text, QStringLiteral("sub/\"notes.v2\""), "chose:$D/sub/notes.v2"},
        {Text, dir + QStringLiteral("/sub/abs"), "chose:$D/sub/abs.txt"},
        {Text, QStringLiteral("sub"), "in:$D/sub"},
        {Text, QStringLiteral(".."), "in:$P"},
        {Text, QStringLiteral("../"), "in:$P"},
        {Text, QStringLiteral("~"), "in:$H"},
        {Text, QStringLiteral("~/"), "in:$H"},
        {Text, QStringLiteral("~/docs/"), "in:$H/docs"},
        {Text, QStringLiteral("~/docs"), "in:$H/docs"},
        {Text, QStringLiteral("~/x"), "chose:$H/x.txt"},
        {Text, QStringLiteral("~/\"y.v2\""), "chose:$H/y.v2"},
        {Text, QStringLiteral("~/nodir/"), "said:The folder $H/nodir does not exist.|in:$D"},
        {Text, QStringLiteral("~/nodir/x"), "said:The folder $H/nodir does not exist.|in:$D"},
        {Text, QStringLiteral("zz/"), "said:The folder $D/zz does not exist.|in:$D"},
        {Text, QStringLiteral("nodir/sub/"), "said:The folder $D/nodir/sub does not exist.|in:$D"},
        {Text, QStringLiteral("\"\""), "said:There is no name between the quotation marks.|in:$D"},
        {Text, QStringLiteral("~/\"\""), "said:There is no name between the quotation marks.|in:$D"},
        {Text, QStringLiteral("~vx-no-such-user/"), "said:The folder $D/~vx-no-such-user does not exist.|in:$D"},
        {Text, QStringLiteral("~$USER/"), "in:$U"},
        {Text, tooLong, "said:The name is longer than $D allows.|in:$D"},
        {Wave, QStringLiteral("~"), "in:$H"},
        {Wave, QStringLiteral("~/"), "in:$H"},
        {Wave, QStringLiteral("~/docs/"), "in:$H/docs"},
        {Wave, QStringLiteral("~/x"), "chose:$H/x.wav"},
        {Wave, QStringLiteral("~/\"y.v2\""), "chose:$H/y.v2"},
        {Wave, QStringLiteral("~/nodir/"), "said:The folder $H/nodir does not exist.|in:$D"},
        {Wave, QStringLiteral("zz/"), "said:The folder $D/zz does not exist.|in:$D"},
        {Wave, QStringLiteral("nodir/sub/"), "said:The folder $D/nodir/sub does not exist.|in:$D"},
        {Wave, QStringLiteral("\"\""), "said:There is no name between the quotation marks.|in:$D"},
        {Open, QStringLiteral("~"), "in:$H"},
        {Open, QStringLiteral("~/"), "in:$H"},
        {Open, QStringLiteral("~/docs/"), "in:$H/docs"},
        {Open, QStringLiteral("~/x"), "chose:$H/x"},
        {Open, QStringLiteral("~/\"y.v2\""), "chose:$H/y.v2"},
        {Open, QStringLiteral("~/nodir/"), "said:The folder $H/nodir does not exist.|in:$D"},
        {Open, QStringLiteral("zz/"), "said:The folder $D/zz does not exist.|in:$D"},
        {Open, QStringLiteral("nodir/sub/"), "said:The folder $D/nodir/sub does not exist.|in:$D"},
        {Open, QStringLiteral("\"\""), "said:There is no name between the quotation marks.|in:$D"},
        {Open, QStringLiteral("~$USER/"), "in:$U"},
        {Folder, QStringLiteral("~"), "chose:$H"},
        {Folder, QStringLiteral("~/"), "chose:$H"},
        {Folder, QStringLiteral("~/docs/"), "chose:$H/docs"},
        {Folder, QStringLiteral("~/x"), "said:$H/x is not a folder.|in:$D"},
        {Folder, QStringLiteral("~/\"y.v2\""), "said:$H/y.v2 is not a folder.|in:$D"},
        {Folder, QStringLiteral("~/nodir/"), "said:The folder $H/nodir does not exist.|in:$D"},
        {Folder, QStringLiteral("zz/"), "said:The folder $D/zz does not exist.|in:$D"},
        {Folder, QStringLiteral("nodir/sub/"), "said:The folder $D/nodir/sub does not exist.|in:$D"},
        {Folder, QStringLiteral("\"\""), "said:There is no name between the quotation marks.|in:$D"},
        {Folder, QStringLiteral("~$USER/"), "chose:$U"},
    };
    const QByteArray homeBefore = qgetenv("HOME");
    for (const auto &row : rows) {
        const auto &kind = kinds[row.kind];
        SCOPED_TRACE(std::string(kind.title) + ": " + row.typed.toStdString());
        const bool byName = row.typed.contains(QLatin1String("$USER"));
        if (byName && (userName.isEmpty() || !QFileInfo(userHome).isDir()))
            continue; // no user by name here
        const QString typed = QString(row.typed).replace(QLatin1String("$USER"), userName);
        qputenv("HOME", QFile::encodeName(homes[row.kind]));
        QString outcome;
        const vxtest::ShowWatch notice(isA<QMessageBox>, [&](QWidget *w) {
            auto *box = static_cast<QMessageBox *>(w);
            outcome += QStringLiteral("said:") + box->text() + QLatin1Char('|');
            box->buttons().first()->click();
        });
        const vxtest::ShowWatch answer(isA<QFileDialog>, [&](QWidget *w) {
            auto *dlg = static_cast<QFileDialog *>(w);
            auto *edit = dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            // Typed there, as a user types: the field has the focus.
            EXPECT_TRUE(QTest::qWaitForWindowActive(dlg));
            edit->setFocus();
            edit->setText(typed);
            QTest::keyClick(edit, Qt::Key_Return);
            if (dlg->isVisible()) {
                outcome += QStringLiteral("in:") + dlg->directory().absolutePath();
                dlg->reject();
            }
        });
        Prompt p;
        p.kind = kind.kind;
        p.title = QString::fromLatin1(kind.title);
        p.filter = QString::fromLatin1(kind.filter);
        p.defaultSuffix = QString::fromLatin1(kind.suffix);
        p.initialDir = dir;
        const Reply r = QtPrompter().ask(p);
        for (const QString &file : r.files)
            outcome += QStringLiteral("chose:") + QDir::cleanPath(file);
        const QString expected = QString::fromLatin1(row.outcome)
                                     .replace(QLatin1String("$D"), dir)
                                     .replace(QLatin1String("$P"), QFileInfo(dir).absolutePath())
                                     .replace(QLatin1String("$H"), homes[row.kind])
                                     .replace(QLatin1String("$U"), userHome);
        EXPECT_EQ(outcome.toStdString(), expected.toStdString());
    }
    qputenv("HOME", homeBefore);
}

// A folder typed and Enter goes there and keeps the folder in the field; a
// quoted name typed after it is saved there as what stands inside.
TEST(QtPrompter, AFolderTypedThenAQuotedNameSavesThereAsTyped)
{
    const QString dir = QString::fromStdString(vxtest::freshDir("save-folder-then-name"));
    ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("sub")));
    const QString sub = dir + QStringLiteral("/sub");
    QString kept;
    int step = 0;
    QDeadlineTimer deadline(10000);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        if (deadline.hasExpired()) {
            dlg->reject();
            return;
        }
        auto *edit = dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        const auto *view = dlg->findChild<QListView *>(QStringLiteral("listView"));
        if (step == 0 && view->model()->rowCount(view->rootIndex()) == 1) {
            step = 1;
            QTest::keyClicks(edit, QStringLiteral("sub"));
            QTest::keyClick(edit, Qt::Key_Return);
        } else if (step == 1 && dlg->directory().absolutePath() == sub) {
            step = 2;
            kept = edit->text();
            QTest::keyClicks(edit, QStringLiteral("\"notes.v2\""));
            QTest::keyClick(edit, Qt::Key_Return);
        }
    });
    poll.start(5);
    Prompt p;
    p.kind = PromptKind::SaveFile;
    p.title = QStringLiteral("Save Text File As");
    p.initialDir = dir;
    p.defaultSuffix = QStringLiteral("txt");
    const Reply r = QtPrompter().ask(p);
    EXPECT_EQ(step, 2) << "the dialog never went to the folder typed";
    EXPECT_EQ(kept.toStdString(), (sub + QLatin1Char('/')).toStdString());
    EXPECT_EQ(r.files.join(QLatin1Char('|')).toStdString(), (sub + QStringLiteral("/notes.v2")).toStdString());
}

// "All Files" lists every file, a name without a dot too, in every open and
// save dialog of both programs: each filter they hold, as written.
TEST(QtPrompter, AllFilesListsEveryFile)
{
    const QString dir = QString::fromStdString(vxtest::freshDir("all-files"));
    const QStringList names = {QStringLiteral("a.txt"), QStringLiteral("hello"), QStringLiteral("notes.v2")};
    for (const QString &name : names)
        vxtest::writeAll(dir + QLatin1Char('/') + name, "x");
    const char *const filters[] = {
        "Text File (*.txt)|*.txt|All Files (*.*)|*.*",
        "SV3420 Files (*.txt,*.dic,*.sfl,*.tgn)|*.txt;*.dic;*.sfl;*.tgn|All Files (*.*)|*.*",
        "SV3410 Files (*.txt,*.dic,*.sfl,*.tgn)|*.txt;*.dic;*.sfl;*.tgn|All Files (*.*)|*.*",
        "Sound Files (*.wav,*.mp3,*.pcm,*.tgx)|*.wav;*.mp3;*.pcm;*.tgx|All Files (*.*)|*.*",
        "Text Files (*.txt)|*.txt|All Files (*.*)|*.*",
        "Windows Sound Files (*.wav,*.mp3)|*.wav;*.mp3|SV3420 Sound Files (*.pcm)|*.pcm|All Files (*.*)|*.*",
        "SV3410 Files (*.grt,*.dix,*.sfx)|*.grt;*.dix;*.sfx|All Files (*.*)|*.*",
        "SV3420 Files (*.grt,*.dix,*.sfx,*.pcm)|*.grt;*.dix;*.sfx;*.pcm|All Files (*.*)|*.*",
        "Downloadable Files (*.bin; *.dix; *.grt; *.pcm; *.sfx)|*.bin; *.dix; *.grt; *.pcm; *.sfx|All Files (*.*)|*.*",
        "Executable Files|<executable>|Program Files|*.exe;*.com|All Files (*.*)|*.*",
        "Sound Files (*.wav,*.mp3,*.pcm)|*.wav;*.mp3;*.pcm;*.WAV;*.MP3;*.PCM|All Files (*.*)|*",
    };
    for (const char *filter : filters) {
        SCOPED_TRACE(filter);
        const QStringList shown = QtPrompter::qtFilters(QString::fromLatin1(filter));
        ASSERT_TRUE(shown.last().startsWith(QStringLiteral("All Files"))) << shown.join(QLatin1Char('|')).toStdString();
        QStringList listed;
        QDeadlineTimer deadline(5000);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *dlg = qobject_cast<QFileDialog *>(w);
                if (!dlg || !dlg->isVisible())
                    continue;
                const auto *view = dlg->findChild<QListView *>(QStringLiteral("listView"));
                listed.clear();
                for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                    listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
                listed.sort();
                if (listed == names || deadline.hasExpired())
                    dlg->reject();
            }
        });
        poll.start(5);
        Prompt p;
        p.kind = PromptKind::OpenFile;
        p.title = QStringLiteral("Choose File");
        p.filter = QString::fromLatin1(filter);
        p.filterIndex = int(shown.size());
        p.initialDir = dir;
        QtPrompter().ask(p);
        EXPECT_EQ(listed.join(QLatin1Char(' ')).toStdString(), names.join(QLatin1Char(' ')).toStdString())
            << "listed under " << shown.last().toStdString();
    }
}

// A message broken into lines by its writer shows those lines and no others,
// each whole inside the box, and its title whole beside the title bar's
// buttons: boxes of every icon and set of buttons, their lines ended by CR LF,
// LF or CR, over an owner on every screen (on one 1080 wide Qt's own sizing
// stops at 600), shown again and again while the machine is busy (the window
// system then reports a width late).
TEST(QtPrompter, AMessageShowsItsWrittenLinesUnbrokenAndItsTitleWhole)
{
    const QString unsupported = QStringLiteral("'Greeting For The Front Desk Of The Office.pcm' is an SV3420 "
                                               "ADPCM-encoded sound file. \r\nIt is not compatible with the SV3410.");
    const auto endedBy = [](QString text, const char *lineEnd) {
        return text.replace(QStringLiteral("\r\n"), QLatin1String(lineEnd));
    };
    const struct
    {
        QString text;
        const char *title;
        Icon icon;
        Buttons buttons;
        int helpTopic;
        int times; // shown that many times in a row
    } cases[] = {
        {QStringLiteral("You have exceeded the maximum Greeting Message length of 235 bytes by 12 bytes.  \r\n\n"
                        "Shorten the message in the text input box; removing line breaks (CR/LF) from the\r\n"
                        "message will also reduce the message size."),
         "Voxmere", Icon::Exclamation, Buttons::Ok, 0, 1},
        {unsupported, "Voxmere", Icon::Exclamation, Buttons::Ok, 0, 1},
        {QStringLiteral("It appears that some of the sound files in this library have been moved  \n"
                        "or deleted. If they were moved to another drive or directory, the library  \n"
                        "should be updated. Would you like to update the files in your library  \nat this time? "),
         "Missing Sound Files", Icon::Exclamation, Buttons::Ok, 0, 1},
        {QStringLiteral("   Update canceled.   "), "SV3420 Update", Icon::Exclamation, Buttons::Ok, 0, 1},
        {unsupported, "Unsupported Format", Icon::Exclamation, Buttons::Ok, 0, 50},
        {endedBy(unsupported, "\n"), "Unsupported Format", Icon::Critical, Buttons::OkCancel, 289, 50},
        {endedBy(unsupported, "\r"), "Unsupported Format", Icon::Question, Buttons::YesNoCancel, 0, 50},
        {unsupported, "Unsupported Format", Icon::Information, Buttons::AbortRetryIgnore, 289, 50},
        {endedBy(unsupported, "\n"), "Unsupported Format", Icon::None, Buttons::RetryCancel, 0, 50},
    };
    // Every processor busy while the boxes come and go.
    std::vector<std::jthread> busy;
    for (int i = 0; i < QThread::idealThreadCount(); ++i)
        busy.emplace_back([](const std::stop_token &stop) {
            while (!stop.stop_requested())
                ;
        });
    for (QScreen *screen : QGuiApplication::screens()) {
        QWidget owner;
        owner.resize(300, 200);
        owner.move(screen->availableGeometry().topLeft() + QPoint(40, 40));
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.title) + " on a screen " + std::to_string(screen->geometry().width()) + " wide");
            int settled = 0; // boxes that stood at their own size
            int whole = 0;   // boxes with each written line whole inside them
            int titled = 0;  // boxes with room for the title beside the title bar's buttons
            const vxtest::ShowWatch answer(isA<QMessageBox>, [&](QWidget *w) {
                auto *box = static_cast<QMessageBox *>(w);
                // Measured as the box stays up: once it is active and what
                // its show set going has run, at its own size.
                const bool active = QTest::qWaitForWindowActive(box);
                vxtest::spin(20);
                settled += active && vxtest::runUntil([box] {
                               return box->size() == box->minimumSize() && box->size() == box->maximumSize();
                           });
                const QLabel *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
                int widest = 0; // the longest written line, past the room the label has
                for (const QString &line : c.text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
                    widest = std::max(widest, label->fontMetrics().horizontalAdvance(line.trimmed()) -
                                                  label->contentsRect().width());
                whole += widest <= 0 && label->mapTo(box, QPoint(label->width(), 0)).x() <= box->width();
                titled += box->width() - box->fontMetrics().horizontalAdvance(box->windowTitle()) >= 150;
                box->defaultButton()->click();
            });
            Prompt p;
            p.text = c.text;
            p.title = QString::fromLatin1(c.title);
            p.icon = c.icon;
            p.buttons = c.buttons;
            p.helpTopic = c.helpTopic;
            for (int i = 0; i < c.times; ++i)
                QtPrompter(&owner).ask(p);
            EXPECT_EQ(settled, c.times);
            EXPECT_EQ(whole, c.times);
            EXPECT_EQ(titled, c.times);
        }
    }
    busy.clear();

    // A paragraph written on one line before a question wraps: the box is not
    // stretched to hold it (in a small font, so that the screen's own bound
    // is not what holds it).
    const QFont appFont = QApplication::font();
    QFont small = appFont;
    small.setPixelSize(5);
    QApplication::setFont(small);
    const QString paragraph = QString(65, QLatin1Char('w')).replace(QLatin1String("w"), QLatin1String("wo "));
    int boxWidth = 0;
    int paragraphWidth = 0;
    const vxtest::ShowWatch answer(isA<QMessageBox>, [&](QWidget *w) {
        auto *box = static_cast<QMessageBox *>(w);
        boxWidth = box->width();
        paragraphWidth = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->fontMetrics().horizontalAdvance(paragraph);
        box->buttons().first()->click();
    });
    Prompt p;
    p.text = paragraph + QStringLiteral("\r\n\r\nGo on?");
    QtPrompter().ask(p);
    QApplication::setFont(appFont);
    EXPECT_GT(boxWidth, 0);
    EXPECT_LT(boxWidth, paragraphWidth);
}

// A box widened to its written lines stands centred over its owner at that
// size, and wholly on the screen where the owner stands at an edge; with no
// owner it stands centred on the screen.
TEST(QtPrompter, AWidenedBoxStandsCentredOverItsOwnerAndOnTheScreen)
{
    QWidget owner;
    owner.resize(300, 200);
    const QRect screen = owner.screen()->availableGeometry();
    const QString wide = QStringLiteral("Are you sure you want to erase the recording memory? All recorded and "
                                        "downloaded sounds \r\nwill be erased.");
    for (const QPoint at : {QPoint(250, 200), QPoint(screen.left(), screen.top()), QPoint(-1, -1)}) {
        SCOPED_TRACE(at.x());
        const bool owned = at.x() >= 0;
        if (owned) {
            owner.move(at);
            owner.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
        }
        QRect where;
        const vxtest::ShowWatch answer(isA<QMessageBox>, [&](QWidget *w) {
            auto *box = static_cast<QMessageBox *>(w);
            where = box->frameGeometry();
            box->buttons().first()->click();
        });
        Prompt p;
        p.text = wide;
        QtPrompter(owned ? &owner : nullptr).ask(p);
        ASSERT_GT(where.width(), owner.width());
        EXPECT_TRUE(screen.contains(where)) << where.x() << "," << where.y();
        const QPoint centre = at == QPoint(250, 200) ? owner.frameGeometry().center() : screen.center();
        if (at != QPoint(screen.left(), screen.top()))
            EXPECT_LE((where.center() - centre).manhattanLength(), 2) << where.x() << "," << where.y();
        else
            EXPECT_EQ(where.left(), screen.left());
    }
}

// A box is never taller than its screen, however long its text: the text
// scrolls inside it to its end, and its buttons stand on the screen. On
// every screen there is (the tests' platform has screens of several heights).
TEST(QtPrompter, ABoxFitsItsScreenAndItsTextScrollsInside)
{
    const QString files = vxtest::longFileList();
    const QString paragraph = vxtest::longParagraph();
    const struct
    {
        const char *what;
        QString text;
    } rows[] = {
        {"short", QStringLiteral("The transfer failed.")},
        {"about 8,000 characters", QStringLiteral("These files were not found:\r\n") + files},
        {"about 50,000 characters", paragraph},
        {"one unbroken word", QString(20000, QLatin1Char('w'))},
    };
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect room = screen->availableGeometry();
        QWidget owner;
        owner.resize(300, 200);
        owner.move(room.topLeft() + QPoint(40, 40));
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
        for (const auto &row : rows) {
            SCOPED_TRACE(std::string(row.what) + " on a screen " + std::to_string(room.height()) + " high");
            QRect frame;
            QStringList off; // buttons not on the screen
            int reach = 0;   // the height of the text that can be brought into view
            int needed = 0;
            bool paged = false;
            bool tabbed = true;
            const vxtest::ShowWatch answer(isA<QMessageBox>, [&](QWidget *w) {
                auto *box = static_cast<QMessageBox *>(w);
                frame = box->frameGeometry();
                for (QAbstractButton *b : box->buttons())
                    if (!b->isVisible() || !room.contains(QRect(b->mapToGlobal(QPoint()), b->size())))
                        off << b->text();
                const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
                needed = messageHeight(label, label->width());
                const auto *area = qobject_cast<QScrollArea *>(label->parentWidget()->parentWidget());
                reach = label->height();
                if (area)
                    reach = std::min(reach, area->viewport()->height() + area->verticalScrollBar()->maximum());
                // Page Down pages through the text from a button; Tab goes
                // from button to button, never to a text it would not show.
                QWidget *button = box->defaultButton();
                QTest::keyClick(button, Qt::Key_PageDown);
                paged = area && area->verticalScrollBar()->value() > 0;
                for (const QWidget *stop : box->findChildren<QWidget *>())
                    tabbed &= !stop->isVisible() || !(stop->focusPolicy() & Qt::TabFocus) ||
                              qobject_cast<const QAbstractButton *>(stop);
                box->buttons().first()->click();
            });
            Prompt p;
            p.text = row.text;
            p.buttons = Buttons::YesNo;
            p.icon = Icon::Exclamation;
            QtPrompter(&owner).ask(p);
            EXPECT_TRUE(room.contains(frame)) << frame.width() << "x" << frame.height() << " at " << frame.x() << ","
                                              << frame.y();
            EXPECT_TRUE(off.isEmpty()) << off.join(QLatin1Char(' ')).toStdString();
            EXPECT_GE(reach, needed);
            EXPECT_EQ(paged, needed > room.height());
            EXPECT_TRUE(tabbed);
        }
    }
}

// A box stands centred over its owner at the size it settles at, whatever
// changes that size once the box is up: the desktop's font arriving late,
// its layout asked for again, the window system's report of a size the box
// was not given. Each change is judged once the box has handled the event it
// brings: the layout request that sizes the box anew, or the report.
TEST(QtPrompter, ABoxStandsCentredOverItsOwnerOnceItsSizeSettles)
{
    QWidget owner;
    owner.resize(500, 300);
    owner.move(150, 120);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    const QPoint centre = owner.frameGeometry().center();
    auto scaleFont = [](double by) {
        return [by](QMessageBox *box) {
            QFont f = box->font();
            f.setPointSizeF(f.pointSizeF() * by);
            box->setFont(f);
        };
    };
    struct Step
    {
        std::function<void(QMessageBox *)> change;
        QEvent::Type handled; // the box's event that brings the change about
    };
    QSize own; // the box's size before the window system reports another
    const struct
    {
        const char *what;
        std::vector<Step> steps;
        bool resized;
    } rows[] = {
        {"a larger font", {{scaleFont(1.6), QEvent::LayoutRequest}}, true},
        {"a smaller font", {{scaleFont(0.7), QEvent::LayoutRequest}}, true},
        {"its layout asked for again",
         {{[](QMessageBox *box) { QCoreApplication::postEvent(box, new QEvent(QEvent::LayoutRequest)); },
           QEvent::LayoutRequest}},
         false},
        // As the window system does now and then: it reports the box at the
        // size its window was made with, and places it by that size, left
        // edge at the owner's centre; once the box has had that report, it
        // reports the box's own size there.
        {"the window system's report of another size",
         {{[&](QMessageBox *box) {
               own = box->size();
               box->windowHandle()->setGeometry(QRect(centre, QSize(1, 1)));
           },
           QEvent::Resize},
          {[&](QMessageBox *box) { box->windowHandle()->setGeometry(QRect(centre, own)); }, QEvent::Resize}},
         false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        QSize first;
        QRect where;
        size_t handled = 0; // steps whose event the box has handled
        const vxtest::ShowWatch answer(isA<QMessageBox>, [&](QWidget *w) {
            auto *box = static_cast<QMessageBox *>(w);
            if (QTest::qWaitForWindowActive(box)) {
                first = box->frameGeometry().size();
                for (const Step &step : row.steps) {
                    const EventCount seen(box, step.handled);
                    step.change(box);
                    // Checked from the event loop: after the box's own handling.
                    if (!vxtest::runUntil([&] { return seen.count() > 0; }))
                        break;
                    ++handled;
                }
            }
            where = box->frameGeometry();
            box->buttons().first()->click();
        });
        Prompt p;
        p.text = QStringLiteral("'Hello.grt' was successfully downloaded.");
        p.title = QStringLiteral("SV3420 Download");
        p.icon = Icon::Information;
        QtPrompter(&owner).ask(p);
        ASSERT_EQ(handled, row.steps.size()) << "the box had the event of each change";
        EXPECT_EQ(where.size() != first, row.resized) << where.width() << "x" << where.height();
        const QPoint off = where.center() - centre;
        EXPECT_LE(off.manhattanLength(), 2) << off.x() << "," << off.y();
    }
}

// A path in a message reads whole on its line, never broken after a "/".
TEST(QtPrompter, APathInAMessageStandsWholeOnItsLine)
{
    const QString path = QStringLiteral("/home/user/Documents/voice-prompts/data/tone1k.mp3");
    const QString text = QStringLiteral("No file browser could be started to show the file %1.").arg(path);
    QStringList lines;
    const vxtest::ShowWatch answer(isA<QMessageBox>, [&](QWidget *w) {
        lines = vxtest::shownLines(w->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")));
        static_cast<QMessageBox *>(w)->buttons().first()->click();
    });
    Prompt p;
    p.text = text;
    QtPrompter().ask(p);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString &l) { return l.contains(path + QLatin1Char('.')); }))
        << lines.join(QLatin1Char('|')).toStdString();
}
