#include "platform/IniFile.h"
#include "platform/Prompter.h"
#include "platform/Settings.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Files.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

#include <fcntl.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>

namespace {
const QString kApp = QStringLiteral("VoxmereSettingsTest");
const QString kSection = QStringLiteral("Settings");
} // namespace

TEST(Settings, RoundTripsTextNumbersAndBooleansIntoTheTestsOwnFolder)
{
    ASSERT_TRUE(SaveSetting(kApp, kSection, QStringLiteral("AudioEditor"), QStringLiteral("/usr/bin/audacity")));
    ASSERT_TRUE(vx::writeInt(kApp, kSection, QStringLiteral("BaudRate"), 6));
    ASSERT_TRUE(vx::writeBool(kApp, kSection, QStringLiteral("Highlight"), false));

    EXPECT_EQ(GetSetting(kApp, kSection, QStringLiteral("AudioEditor")), QStringLiteral("/usr/bin/audacity"));
    EXPECT_EQ(GetSetting(kApp, kSection, QStringLiteral("BaudRate")), QStringLiteral("6"));
    EXPECT_EQ(GetSetting(kApp, kSection, QStringLiteral("Highlight")), QStringLiteral("False"));
    EXPECT_EQ(vx::readInt(kApp, kSection, QStringLiteral("BaudRate"), 8), 6);
    EXPECT_FALSE(vx::readBool(kApp, kSection, QStringLiteral("Highlight"), true));
    EXPECT_EQ(GetSetting(kApp, kSection, QStringLiteral("Missing"), QStringLiteral("dflt")), QStringLiteral("dflt"));

    const QString file = vx::settingsFilePath(kApp);
    EXPECT_TRUE(file.startsWith(QString::fromStdString(vxtest::isolateEnvironment()))) << file.toStdString();
    EXPECT_TRUE(QFileInfo::exists(file));

    DeleteSetting(kApp, kSection, QStringLiteral("BaudRate"));
    EXPECT_EQ(vx::readInt(kApp, kSection, QStringLiteral("BaudRate"), 8), 8);
}

TEST(Settings, ValuesThatDoNotConvertReadAsTheirDefault)
{
    SaveSetting(kApp, kSection, QStringLiteral("MDILeft"), QStringLiteral("abc"));
    SaveSetting(kApp, kSection, QStringLiteral("TblAltColor"), QStringLiteral("maybe"));
    EXPECT_EQ(vx::readInt(kApp, kSection, QStringLiteral("MDILeft"), 1234), 1234);
    EXPECT_TRUE(vx::readBool(kApp, kSection, QStringLiteral("TblAltColor"), true));

    EXPECT_TRUE(vx::settingToBool(QStringLiteral("true"), false));
    EXPECT_TRUE(vx::settingToBool(QStringLiteral("-1"), false));
    EXPECT_FALSE(vx::settingToBool(QStringLiteral("0"), true));
    EXPECT_EQ(vx::settingToInt(QStringLiteral(" -20000 "), 0), -20000);
    EXPECT_EQ(vx::settingToInt(QStringLiteral("99999999999"), 7), 7);
    EXPECT_EQ(vx::settingToInt(QStringLiteral("2.5"), 0), 2);
}

TEST(Settings, DeletingASectionRemovesEveryKey)
{
    SaveSetting(kApp, QStringLiteral("Recent Files"), QStringLiteral("RecentFile1"), QStringLiteral("/a.txt"));
    SaveSetting(kApp, QStringLiteral("Recent Files"), QStringLiteral("RecentFile2"), QStringLiteral("/b, c.txt"));
    EXPECT_EQ(GetSetting(kApp, QStringLiteral("Recent Files"), QStringLiteral("RecentFile2")), QStringLiteral("/b, c.txt"));
    DeleteSetting(kApp, QStringLiteral("Recent Files"));
    EXPECT_EQ(GetSetting(kApp, QStringLiteral("Recent Files"), QStringLiteral("RecentFile1")), QString());
}

TEST(Settings, ASaveThatFailsPartWayLeavesTheOldFileWholeAndSaysSo)
{
    const QString app = QStringLiteral("VoxmereSettingsFull");
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(SaveSetting(app, kSection, QStringLiteral("Key%1").arg(i), QString(100, QLatin1Char('a' + i % 26))));
    const QString file = vx::settingsFilePath(app);
    const QByteArray before = vxtest::readAll(file);
    ASSERT_GT(before.size(), 6000);

    // Room for 4 KB of the new file only, as on a nearly full disk.
    const std::string saved = vxtest::inChildWithFileLimit(4096, [&] {
        return SaveSetting(app, kSection, QStringLiteral("New"), QStringLiteral("value")) ? "saved" : "refused";
    });
    EXPECT_EQ(saved, "refused");
    EXPECT_EQ(vxtest::readAll(file), before);
    EXPECT_EQ(GetSetting(app, kSection, QStringLiteral("Key59")), QString(100, QLatin1Char('a' + 59 % 26)));
    EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(file).fileName()});
}

// Where the file cannot be written, a value that has not changed is not
// written again, so nothing fails; a change that fails says what the system
// said of the lock file it could not create.
TEST(Settings, AnUnchangedValueIsNotWrittenAndAFailureNamesTheSystemsCause)
{
    const QString app = QStringLiteral("VoxmereSettingsHeld");
    ASSERT_TRUE(SaveSetting(app, kSection, QStringLiteral("Port"), QStringLiteral("1")));
    const QByteArray before = vxtest::readAll(vx::settingsFilePath(app));
    {
        QLockFile held(vx::settingsFilePath(app) + QStringLiteral(".lock")); // another program writes
        ASSERT_TRUE(held.lock());
        QString why;
        EXPECT_TRUE(SaveSetting(app, kSection, QStringLiteral("Port"), QStringLiteral("1"), &why)) << why.toStdString();
        DeleteSetting(app, kSection, QStringLiteral("Missing"));
    }
    EXPECT_EQ(vxtest::readAll(vx::settingsFilePath(app)), before);

    // A folder that takes no new file (here one of the kernel's).
    const QByteArray oldHome = qgetenv("XDG_CONFIG_HOME");
    const std::string home = vxtest::freshDir("no-new-files");
    std::filesystem::create_directory_symlink("/proc", home + "/" + app.toStdString());
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home));
    const QByteArray lock = QFile::encodeName(vx::settingsFilePath(app)) + ".lock";
    errno = 0;
    ASSERT_LT(::open(lock.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666), 0);
    const QString cause = QString::fromLocal8Bit(std::strerror(errno));
    QString why;
    EXPECT_FALSE(SaveSetting(app, kSection, QStringLiteral("Port"), QStringLiteral("2"), &why));
    qputenv("XDG_CONFIG_HOME", oldHome);
    EXPECT_EQ(why, cause);
}

// A lock whose owner is gone is taken over at once, in either program: one
// its program was killed before writing (empty), the block of zeros the
// lock's probe once left in its place, one naming a process that no longer
// runs. Only a lock a running program holds keeps the file, and says so.
TEST(Settings, ALockNobodyHoldsIsTakenOverAndOnlyARunningHolderKeepsTheFile)
{
    const QByteArray dead = QByteArray::number(vxtest::deadPid());
    const struct
    {
        const char *lock;
        QByteArray bytes;
        bool held;
    } rows[] = {
        {"empty, a few seconds old", "", false},
        {"the probe's leftover", QByteArray(4096, '\0'), false},
        {"naming a process that no longer runs", dead + "\nVoxmere\n", false},
        {"held by a running program", "", true},
    };
    for (const auto &row : rows) {
        for (const QString &app : {QStringLiteral("Voxmere"), QStringLiteral("Tolvane")}) {
            SCOPED_TRACE(std::string(row.lock) + ", " + app.toStdString());
            const QString file = vx::settingsFilePath(app);
            const QString lockPath = file + QStringLiteral(".lock");
            QDir(QFileInfo(file).path()).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
            vxtest::writeAll(file, "[Settings]\nPort=1\n");
            std::unique_ptr<QLockFile> holder;
            if (row.held) {
                holder = std::make_unique<QLockFile>(lockPath);
                ASSERT_TRUE(holder->tryLock(0));
            } else {
                vxtest::writeAll(lockPath, row.bytes);
            }
            std::filesystem::last_write_time(lockPath.toStdString(), std::filesystem::file_time_type::clock::now() -
                                                                         std::chrono::seconds(3));
            QString why;
            const bool saved = SaveSetting(app, kSection, QStringLiteral("Port"), QStringLiteral("2"), &why);
            if (row.held) {
                EXPECT_FALSE(saved);
                EXPECT_EQ(why, QStringLiteral("Another program holds the file"));
                EXPECT_EQ(vxtest::readAll(file).toStdString(), "[Settings]\nPort=1\n");
                EXPECT_TRUE(QFileInfo::exists(lockPath));
                continue;
            }
            EXPECT_TRUE(saved) << why.toStdString();
            EXPECT_EQ(vxtest::readAll(file).toStdString(), "[Settings]\nPort=2\n");
            EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')),
                      QFileInfo(file).fileName());
        }
    }
}

// When the lock cannot be made, the probe that names the cause makes a file
// of its own, never one in the lock's place that a later run would take for
// a lock: the lock's name is made once, by the lock itself.
TEST(Settings, TheLockProbeNeverMakesAFileInTheLocksPlace)
{
    const QString folder = QFileInfo(vx::settingsFilePath(QStringLiteral("VoxmereProbe"))).path();
    ASSERT_TRUE(QDir().mkpath(folder));
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Deletions too: the system folds a create into the one before it when
    // nothing came between.
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_CREATE | IN_DELETE), 0);
    const std::string said = vxtest::inChildWithFileLimit(0, [&] {
        QString why;
        SaveSetting(QStringLiteral("VoxmereProbe"), kSection, QStringLiteral("Port"), QStringLiteral("2"), &why);
        return why.toStdString();
    });
    EXPECT_EQ(said, std::strerror(EFBIG));
    int lockMade = 0;
    alignas(inotify_event) char events[8192];
    for (ssize_t n, at = 0; (n = ::read(watch, events, sizeof events)) > 0; at = 0) {
        for (const inotify_event *e; at < n; at += ssize_t(sizeof(inotify_event) + e->len)) {
            e = reinterpret_cast<const inotify_event *>(events + at);
            lockMade += (e->mask & IN_CREATE) && e->len > 0 && QByteArray(e->name) == "VoxmereProbe.ini.lock";
        }
    }
    ::close(watch);
    EXPECT_EQ(lockMade, 1);
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::Files | QDir::Hidden));
}

namespace {

namespace fs = std::filesystem;
using Body = std::function<std::string()>;

// Runs body in a child where folder is a small file system of the child's
// own, after ready() has filled it or made it read-only; "no mounts" where
// the system lets the tests mount none.
std::string onSmallDisk(const fs::path &folder, const std::function<void()> &ready, const Body &body)
{
    bool mounted = false;
    return vxtest::inChild(
        [&] {
            mounted = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                      ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
            if (mounted)
                ready();
        },
        [&] { return mounted ? body() : std::string("no mounts"); });
}

// Fills the file system of folder to its end but for keep bytes.
void fillDisk(const fs::path &folder, std::size_t keep)
{
    const std::string kept(keep, 'k');
    vxtest::writeAll(QString::fromStdString((folder / "kept").string()), QByteArray::fromStdString(kept));
    const int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const char block[4096] = {};
    while (::write(fd, block, sizeof block) > 0) {
    }
    ::close(fd);
    fs::remove(folder / "kept");
}

void makeReadOnly(const fs::path &folder)
{
    ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
}

} // namespace

// A choice the settings cannot keep names what the system said, whether the
// lock failed or the file's own write: a full disk (and a file-size limit,
// which fails the same writes where no disk can be mounted), a read-only
// one, no permission, a folder that is not there; in either program's notice.
TEST(Settings, TheNoticeNamesTheSystemsCauseForTheLockAndTheFile)
{
    // Open to the ordinary user some rows run as; it goes with the test.
    char name[] = "/tmp/vxtest-settings-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    const fs::path base = name;
    const std::shared_ptr<void> removeBase(nullptr, [&base](void *) { fs::remove_all(base); });
    fs::permissions(base, fs::perms::all);
    QByteArray big = "[Settings]\n";
    for (int i = 0; i < 60; ++i)
        big += "Key" + QByteArray::number(i) + '=' + QByteArray(100, 'a') + '\n';

    // Each row sets the home up, then runs body as the cause needs.
    const struct
    {
        const char *cause;
        int err;
        std::function<std::string(const fs::path &home, const fs::path &file, const Body &body)> run;
    } rows[] = {
        {"full disk, lock", ENOSPC,
         [](const fs::path &, const fs::path &file, const Body &body) {
             const fs::path folder = file.parent_path();
             fs::create_directory(folder);
             return onSmallDisk(folder, [&] { fillDisk(folder, 0); }, body);
         }},
        {"full disk, file", ENOSPC,
         [](const fs::path &, const fs::path &file, const Body &body) {
             const fs::path folder = file.parent_path();
             fs::create_directory(folder);
             return onSmallDisk(folder, [&] { fillDisk(folder, 4096); }, body); // room for the lock alone
         }},
        {"file-size limit, lock", EFBIG,
         [](const fs::path &, const fs::path &, const Body &body) { return vxtest::inChildWithFileLimit(0, body); }},
        {"file-size limit, file", EFBIG,
         [&big](const fs::path &, const fs::path &file, const Body &body) {
             fs::create_directory(file.parent_path());
             vxtest::writeAll(QString::fromStdString(file.string()), big);
             return vxtest::inChildWithFileLimit(2048, body);
         }},
        {"read-only, lock", EROFS,
         [](const fs::path &, const fs::path &file, const Body &body) {
             const fs::path folder = file.parent_path();
             fs::create_directory(folder);
             return onSmallDisk(folder, [&] { makeReadOnly(folder); }, body);
         }},
        {"read-only, file", EROFS,
         [](const fs::path &home, const fs::path &file, const Body &body) {
             fs::create_directories(home / "ro");
             fs::create_directory(file.parent_path());
             fs::create_symlink(home / "ro/real.ini", file);
             return onSmallDisk(
                 home / "ro",
                 [&] {
                     vxtest::writeAll(QString::fromStdString((home / "ro/real.ini").string()), "[Settings]\nPort=1\n");
                     makeReadOnly(home / "ro");
                 },
                 body);
         }},
        {"no permission, lock", EACCES,
         [](const fs::path &, const fs::path &file, const Body &body) {
             fs::create_directory(file.parent_path());
             fs::permissions(file.parent_path(), fs::perms::owner_write | fs::perms::group_write, fs::perm_options::remove);
             return vxtest::inChildAsUser(body);
         }},
        {"no permission, file", EACCES,
         [](const fs::path &, const fs::path &file, const Body &body) {
             fs::create_directory(file.parent_path());
             fs::permissions(file.parent_path(), fs::perms::all); // the lock may be made
             vxtest::writeAll(QString::fromStdString(file.string()), "[Settings]\nPort=1\n");
             fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove);
             return vxtest::inChildAsUser(body);
         }},
        {"missing folder, lock", ENOENT,
         [](const fs::path &home, const fs::path &file, const Body &body) {
             fs::create_directory_symlink(home / "gone/settings", file.parent_path());
             return vxtest::inChild([] {}, body);
         }},
        {"missing folder, file", ENOENT,
         [](const fs::path &home, const fs::path &file, const Body &body) {
             fs::create_directory(file.parent_path());
             fs::create_symlink(home / "gone/real.ini", file);
             return vxtest::inChild([] {}, body);
         }},
    };
    int unmounted = 0;
    for (const auto &row : rows) {
        for (const QString &app : {QStringLiteral("Voxmere"), QStringLiteral("Tolvane")}) {
            SCOPED_TRACE(std::string(row.cause) + ", " + app.toStdString());
            const fs::path home = base / (std::string(row.cause) + " " + app.toStdString());
            fs::create_directory(home);
            const fs::path file = home / app.toStdString() / (app.toStdString() + ".ini");
            const std::string said = row.run(home, file, [&] {
                qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home.string()));
                vx::ScriptedPrompter prompts;
                prompts.queue(vx::Answer::Ok);
                vx::resetSettingsNotice();
                if (vx::saveChosenSetting(app, kSection, QStringLiteral("Port"), QStringLiteral("2")))
                    return std::string("stored");
                return prompts.prompts().size() == 1 ? prompts.last().text.toStdString() : std::string("no notice");
            });
            if (said == "no mounts") {
                ++unmounted;
                continue;
            }
            const std::string named = file.string() + ": " + std::strerror(row.err) + ".\r\n";
            EXPECT_NE(said.find(named), std::string::npos) << said;
        }
    }
    if (unmounted > 0)
        std::cout << unmounted << " rows needed a file system of their own, which this system does not allow\n";
}

// A line the store cannot read a key from, edited in by hand, stays as it
// stood through a save; an open quote stays last, where it takes in nothing.
TEST(Settings, LinesThatNameNoKeySurviveASave)
{
    const QString app = QStringLiteral("VoxmereSettingsKept");
    const QString file = vx::settingsFilePath(app);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    const QByteArray lines[] = {
        "///=slashes", "  \\\\=backslashes ; noted", "=no key", "a//b=x", "/a=x", "no equals sign", "\xFF\xFE bytes", "[]",
    };
    for (const QByteArray &line : lines) {
        SCOPED_TRACE(line.constData());
        vxtest::writeAll(file, "[Settings]\nA=1\n" + line + "\nB=2\n");
        ASSERT_TRUE(SaveSetting(app, kSection, QStringLiteral("C"), QStringLiteral("3")));
        EXPECT_EQ(vxtest::readAll(file), "[Settings]\nA=1\n" + line + "\nB=2\nC=3\n");
    }
    vxtest::writeAll(file, "[Settings]\nA=1\nopen \"quote");
    ASSERT_TRUE(SaveSetting(app, kSection, QStringLiteral("C"), QStringLiteral("3")));
    EXPECT_EQ(vxtest::readAll(file), "[Settings]\nA=1\nC=3\nopen \"quote");
    EXPECT_EQ(GetSetting(app, kSection, QStringLiteral("C")), QStringLiteral("3"));
}

namespace {

// What the store read from a value before it read its files itself.
QString storedText(const QVariant &v)
{
    if (!v.isValid())
        return QStringLiteral("<missing>");
    return v.metaType().id() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char(',')) : v.toString();
}

} // namespace

// Files written by the store before, or by hand, read as they always did;
// a file the store wrote comes back byte for byte.
TEST(Settings, FilesWrittenEarlierReadTheSameAndKeepTheirForm)
{
    const QString app = QStringLiteral("VoxmereSettingsForm");
    const QString file = vx::settingsFilePath(app);
    const QList<std::pair<QString, QString>> values = {
        {QStringLiteral("Settings/AudioEditor"), QStringLiteral("/usr/bin/a b, c;d=e")},
        {QStringLiteral("Settings/Blank"), QString()},
        {QStringLiteral("Settings/Spaces"), QStringLiteral("  both ends  ")},
        {QStringLiteral("Settings/Quotes"), QStringLiteral("say \"hi\" \\ back\\slash")},
        {QStringLiteral("Settings/Controls"), QStringLiteral("tab\there\nline\x01" "2\x7f")},
        {QStringLiteral("Settings/At"), QStringLiteral("@Invalid()")},
        {QStringLiteral("Settings/Nul"), QStringLiteral("a") + QChar(0) + QStringLiteral("1")},
        {QStringLiteral("Settings/Wide"), QStringLiteral("caf\u00e9 \u00a7 \u20ac \U0001F600")},
        {QStringLiteral("Recent Files/RecentFile1"), QStringLiteral("/home/u/Caf\u00e9 %20.txt")},
        {QStringLiteral("Ports/COM1"), QStringLiteral("sim")},
        {QStringLiteral("Odd k\u00e9y%/Sub"), QStringLiteral("x")},
        {QStringLiteral("TopLevel"), QStringLiteral("z")},
    };
    {
        QSettings old(file, QSettings::IniFormat);
        for (const auto &[key, value] : values)
            old.setValue(key, value);
        old.sync();
        ASSERT_EQ(old.status(), QSettings::NoError);
    }
    const QByteArray written = vxtest::readAll(file);
    EXPECT_EQ(vx::buildIni(vx::parseIni(written)), written);
    for (const auto &[key, value] : values) {
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        if (slash > 0) {
            EXPECT_EQ(GetSetting(app, key.left(slash), key.mid(slash + 1), QStringLiteral("<missing>")), value)
                << key.toStdString();
        }
    }

    // A change keeps every other key as the store reads it.
    ASSERT_TRUE(SaveSetting(app, QStringLiteral("Ports"), QStringLiteral("COM1"), QStringLiteral("/dev/ttyUSB0")));
    const QString copy = QFileInfo(file).path() + QStringLiteral("/copy.ini"); // Qt keeps files it read in memory
    vxtest::writeAll(copy, vxtest::readAll(file));
    QSettings after(copy, QSettings::IniFormat);
    for (const auto &[key, value] : values)
        EXPECT_EQ(storedText(after.value(key)), key == QLatin1String("Ports/COM1") ? QStringLiteral("/dev/ttyUSB0") : value)
            << key.toStdString();

    // Lines written by hand read as the store always read them.
    const QByteArray hand[] = {
        "; a comment\n[Settings]\nA=1 ; a note\n# no comment=2\n",
        "\xEF\xBB\xBF[Settings]\r\nA = spaced out  \r\nB=\"quoted, with comma\"\r\n",
        "[Settings]\nA=one, two ,\"three\" \nB=@@at\nC=@Invalid()\nD=a\\tb\\x41\\101\\q\nE=\"open\nline\"\n",
        "[Settings]\nA=first\nA=second\nB=x \\\n  continued\nno equals sign\n[Recent Files]\nA=r\n",
        "[%General]\nA=g\n[General]\nA=top\n[Settings]\nB=@String(s)\nC=@ByteArray(b)\n",
    };
    for (const QByteArray &text : hand) {
        SCOPED_TRACE(text.constData());
        vxtest::writeAll(file, text);
        vxtest::writeAll(copy, text);
        QSettings byQt(copy, QSettings::IniFormat);
        for (const char *key : {"A", "B", "C", "D", "E"})
            EXPECT_EQ(GetSetting(app, kSection, QLatin1String(key), QStringLiteral("<missing>")),
                      storedText(byQt.value(QStringLiteral("Settings/") + QLatin1String(key))))
                << key;
        EXPECT_EQ(GetSetting(app, QStringLiteral("General"), QStringLiteral("A"), QStringLiteral("<missing>")),
                  storedText(byQt.value(QStringLiteral("General/A"))));
    }
}
