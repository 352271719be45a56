#include "platform/Settings.h"

#include "common/ReadFiles.h"
#include "common/SafeFile.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/Prompter.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A settings file is a few kilobytes; one past this is no settings file.
constexpr std::uintmax_t kMostBytes = 16 << 20;

QString groupKey(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

std::filesystem::path localPath(const QString &path)
{
    return vx::fileNameBytes(path).toStdString();
}

QList<vx::IniEntry> readEntries(const QString &app)
{
    std::string bytes;
    if (vx::readRegularFile(localPath(vx::settingsFilePath(app)), bytes, kMostBytes) != 0)
        return {};
    return vx::parseIni(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

// QLockFile tells a lock it could not create or write only as a permission or
// an unknown error; the system's own cause is what creating a file beside it
// and writing its bytes say (a full disk takes a new file, not its bytes). 0
// when both can be done after all. The file is one of the safe writer's
// temporary names, never the lock's own: killed meanwhile, it is no lock to
// a later run, and the next write of the settings removes it.
int lockCreationError(const QString &settingsPath)
{
    const std::filesystem::path probe = vx::temporaryPathFor(localPath(settingsPath));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    (void)::flock(fd, LOCK_EX | LOCK_NB); // a live writer's, as the safe writer's own are
    // A block holds more than a lock's bytes, so where those found no room,
    // it finds none either.
    const char block[4096] = {};
    int err = 0;
    for (std::size_t done = 0; done < sizeof block && err == 0;) {
        if (const ssize_t n = ::write(fd, block + done, sizeof block - done); n > 0)
            done += std::size_t(n);
        else if (errno != EINTR)
            err = errno;
    }
    ::unlink(probe.c_str());
    if (::close(fd) != 0 && err == 0)
        err = errno;
    return err;
}

// How long a lock file that names no process may stand before it counts as
// its dead writer's: its maker holds it locked a moment after making it.
constexpr std::int64_t kUnnamedLockMs = 1000;

// Removes the lock file at name when its owner is gone: no process holds the
// system lock on it (a writer takes it the moment after making the file and
// keeps it until the file is gone) and it names no process that still runs
// (a writer just letting go, whose removal follows); one that names none at
// all (its writer died before writing it) once it is past its maker's first
// moment. Returns whether the lock may be tried again at once.
bool removeOwnerlessLock(const QByteArray &name)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT; // gone meanwhile
    bool gone = false;
    struct stat held {};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        char head[24] = {};
        const ssize_t n = ::pread(fd, head, sizeof head - 1, 0);
        long long pid = 0;
        for (ssize_t i = 0; i < n && head[i] >= '0' && head[i] <= '9' && pid < (1LL << 32); ++i)
            pid = pid * 10 + (head[i] - '0');
        if (pid > 0) {
            gone = pid > INT_MAX || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH);
        } else {
            timespec now {};
            ::clock_gettime(CLOCK_REALTIME, &now);
            const std::int64_t ageMs = (std::int64_t(now.tv_sec) - held.st_mtim.tv_sec) * 1000 +
                                       (now.tv_nsec - held.st_mtim.tv_nsec) / 1000000;
            gone = std::llabs(ageMs) >= kUnnamedLockMs;
        }
        // Only the file looked at: a writer may have put a new one there.
        struct stat named {};
        gone = gone && ::stat(name.constData(), &named) == 0 && named.st_dev == held.st_dev &&
               named.st_ino == held.st_ino && ::unlink(name.constData()) == 0;
    }
    ::close(fd);
    return gone;
}

// Whether the last wait for a settings lock ran out: its holder is likely
// holding it still.
bool gLockHeldThroughAWait = false;

// Takes the lock of a settings file, waiting up to 5 s while another program
// holds it; a lock whose owner is gone is taken over at once. After a wait
// that ran out, the next writes try once until one takes the lock, so that a
// run of keys (a dialog's, the exit's) does not wait for it again at each.
// QLockFile's own waiting takes a lock that names no process for held until
// it is 30 s old.
bool takeLock(QLockFile &lock, const QString &lockPath)
{
    const QByteArray name = vx::fileNameBytes(lockPath);
    const QDeadlineTimer deadline(gLockHeldThroughAWait ? 0 : 5000);
    for (int pause = 10;;) {
        if (lock.tryLock(0)) {
            gLockHeldThroughAWait = false;
            return true;
        }
        if (lock.error() != QLockFile::LockFailedError)
            return false;
        if (removeOwnerlessLock(name))
            continue;
        if (deadline.hasExpired()) {
            gLockHeldThroughAWait = true;
            return false;
        }
        QThread::msleep(ulong(std::min<qint64>(pause, std::max<qint64>(deadline.remainingTime(), 1))));
        pause = std::min(pause * 2, 200);
    }
}

// Reads app's settings, lets change edit them (it says whether it changed
// anything) and writes them back through the safe writer. A change that
// leaves the settings as they are writes nothing, so it cannot fail where the
// file cannot be written. False, and the cause in *error, when the file could
// not be read or written: the old file is then whole.
bool editSettings(const QString &app, const std::function<bool(QList<vx::IniEntry> &)> &change,
                  QString *error = nullptr)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    {
        QList<vx::IniEntry> entries = readEntries(app);
        if (!change(entries))
            return true;
    }
    const QString path = vx::settingsFilePath(app);
    // A folder that cannot be made fails the lock below, which names what
    // the system says of the place itself (a link to a folder that is gone:
    // not there, where making it says it exists).
    std::error_code made;
    std::filesystem::create_directories(localPath(QFileInfo(path).path()), made);
    // Writers of one file take turns, so none loses another's key.
    const QString lockPath = path + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    if (!takeLock(lock, lockPath)) {
        if (lock.error() == QLockFile::LockFailedError)
            return fail(QStringLiteral("Another program holds the file"));
        int err = lockCreationError(path);
        if (err == 0)
            err = made ? made.value() : lock.error() == QLockFile::PermissionError ? EACCES : EIO;
        return fail(QString::fromLocal8Bit(vx::readErrorText(err)));
    }
    std::string bytes;
    if (const int err = vx::readRegularFile(localPath(path), bytes, kMostBytes); err != 0 && err != ENOENT)
        return fail(QString::fromLocal8Bit(vx::readErrorText(err)));
    QList<vx::IniEntry> entries = vx::parseIni(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (!change(entries))
        return true;
    const QByteArray out = vx::buildIni(entries);
    if (std::string_view(out.constData(), std::size_t(out.size())) == bytes)
        return true;
    std::string why;
    if (!vx::writeFileAtomically(localPath(path), std::string_view(out.constData(), std::size_t(out.size())), &why))
        return fail(QString::fromLocal8Bit(why));
    return true;
}

// Whether this run has told the user that the settings cannot be kept.
bool gToldUnsaved = false;

} // namespace

QString GetSetting(const QString &AppName, const QString &Section, const QString &Key, const QString &Default)
{
    const QString key = groupKey(Section, Key);
    for (const vx::IniEntry &e : readEntries(AppName))
        if (e.first == key)
            return e.second;
    return Default;
}

bool SaveSetting(const QString &AppName, const QString &Section, const QString &Key, const QString &Setting,
                 QString *error)
{
    const QString key = groupKey(Section, Key);
    return editSettings(AppName, [&](QList<vx::IniEntry> &entries) {
        for (vx::IniEntry &e : entries) {
            if (e.first == key) {
                if (e.second == Setting)
                    return false;
                e.second = Setting;
                return true;
            }
        }
        entries.append({key, Setting});
        return true;
    }, error);
}

void DeleteSetting(const QString &AppName, const QString &Section, const QString &Key)
{
    // A whole section goes with every key below it.
    const QString key = Key.isEmpty() ? Section : groupKey(Section, Key);
    const QString below = key + QLatin1Char('/');
    editSettings(AppName, [&](QList<vx::IniEntry> &entries) {
        return entries.removeIf([&](const vx::IniEntry &e) { return e.first == key || e.first.startsWith(below); }) > 0;
    });
}

namespace vx {

bool settingToBool(const QString &text, bool def)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double n = t.toDouble(&ok);
    if (ok && std::isfinite(n))
        return n != 0.0;
    return def;
}

int settingToInt(const QString &text, int def)
{
    bool ok = false;
    const double n = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(n) || n < -2147483648.0 || n > 2147483647.0)
        return def;
    // Stored numbers are whole; a fraction rounds half to even as the store's
    // readers always did.
    return static_cast<int>(std::nearbyint(n));
}

double settingToDouble(const QString &text, double def)
{
    bool ok = false;
    const double n = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(n) ? n : def;
}

QString boolToSetting(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool readBool(const QString &app, const QString &section, const QString &key, bool def)
{
    return settingToBool(GetSetting(app, section, key, boolToSetting(def)), def);
}

int readInt(const QString &app, const QString &section, const QString &key, int def)
{
    return settingToInt(GetSetting(app, section, key, QString::number(def)), def);
}

QString readText(const QString &app, const QString &section, const QString &key, const QString &def)
{
    return GetSetting(app, section, key, def);
}

bool saveChosenSetting(const QString &app, const QString &section, const QString &key, const QString &value)
{
    QString why;
    if (SaveSetting(app, section, key, value, &why))
        return true;
    // Once a run: the next write would fail for the same cause, and a
    // dialog's every key would repeat it.
    if (!gToldUnsaved) {
        gToldUnsaved = true;
        MsgBox(QStringLiteral("Your settings could not be saved to ") + settingsFilePath(app) + QStringLiteral(": ") +
                   why + QStringLiteral(".\r\n\r\nWhat you choose applies until the program ends, but will not be "
                                        "kept for its next start. This is not said again until then."),
               Buttons::Ok, Icon::Exclamation);
    }
    return false;
}

bool saveChosenBool(const QString &app, const QString &section, const QString &key, bool value)
{
    return saveChosenSetting(app, section, key, boolToSetting(value));
}

bool saveChosenInt(const QString &app, const QString &section, const QString &key, int value)
{
    return saveChosenSetting(app, section, key, QString::number(value));
}

void resetSettingsNotice()
{
    gToldUnsaved = false;
}

bool writeBool(const QString &app, const QString &section, const QString &key, bool value)
{
    return SaveSetting(app, section, key, boolToSetting(value));
}

bool writeInt(const QString &app, const QString &section, const QString &key, int value)
{
    return SaveSetting(app, section, key, QString::number(value));
}

QString settingsFilePath(const QString &app)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + app +
           QLatin1Char('/') + app + QStringLiteral(".ini");
}

} // namespace vx
