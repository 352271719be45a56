#pragma once

// Helpers for window tests (those with "_qt" in their name or in a QT
// folder). Modal forms run through vx::RunModal; a test answers them with
// vx::ScriptedForms (platform/ui/Modal.h) or, for forms shown from deep
// inside a routine, with whenShown.

#include "platform/ui/Modal.h"
#include "platform/ui/WrittenLines.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace vxtest {

// Acts on the shows of the top-level windows `match` accepts, seen as they
// happen (an application-wide event filter), however briefly a window stays
// up: `action` runs from the event loop right after the show, once the
// show's caller yields (a modal form's own wait has begun). Every show while
// the watch lives, or only the first.
class ShowWatch : public QObject
{
public:
    enum class Shows { Every, First };
    ShowWatch(std::function<bool(QWidget *)> match, std::function<void(QWidget *)> action,
              Shows shows = Shows::Every)
        : mMatch(std::move(match))
        , mAction(std::move(action))
        , mFirstOnly(shows == Shows::First)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    // A watch of the first show that deletes itself once it has acted.
    static void first(std::function<bool(QWidget *)> match, std::function<void(QWidget *)> action)
    {
        (new ShowWatch(std::move(match), std::move(action), Shows::First))->mOwnsItself = true;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        if (!window->isWindow() || !mMatch(window))
            return false;
        if (mFirstOnly)
            QCoreApplication::instance()->removeEventFilter(this);
        QMetaObject::invokeMethod(
            this,
            [this, action = mAction, shown = QPointer<QWidget>(window)] {
                if (shown)
                    action(shown);
                if (mOwnsItself)
                    deleteLater();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    std::function<bool(QWidget *)> mMatch;
    std::function<void(QWidget *)> mAction;
    bool mFirstOnly;
    bool mOwnsItself = false;
};

// Runs action once on the first show of a top-level window with this name,
// as ShowWatch does; the program's waits keep the loop running.
inline void whenShown(const QString &name, std::function<void(QWidget *)> action)
{
    ShowWatch::first([name](QWidget *w) { return w->objectName() == name; }, std::move(action));
}

// Clicks the push button of that name in window.
inline void click(QWidget *window, const char *button)
{
    auto *b = window->findChild<QPushButton *>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

// Runs an event loop, as a program's own, until done() holds (or for a long
// while, when it never does). Returns done().
inline bool runUntil(const std::function<bool()> &done)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(5);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

// Runs that event loop for a number of rounds.
inline void spin(int rounds)
{
    QEventLoop loop;
    std::function<void()> next = [&] {
        if (--rounds <= 0)
            loop.quit();
        else
            QTimer::singleShot(0, &loop, next);
    };
    QTimer::singleShot(0, &loop, next);
    loop.exec();
}

// The lines a label shown as a message (vx::showAsMessage) shows its text
// in at its width, as they read.
inline QStringList shownLines(const QLabel *label)
{
    return vx::messageLines(label->font(), label->text(), label->contentsRect().width() - 2 * label->margin());
}

// Messages longer than a screen holds: a list of files with CR LF between
// them, of about 8,000 characters, and a paragraph of about 50,000.
inline QString longFileList()
{
    QString files;
    for (int i = 0; files.size() < 8000; ++i)
        files += QStringLiteral("/home/user/voice/greeting-%1.pcm\r\n").arg(i, 3, 10, QLatin1Char('0'));
    return files;
}
inline QString longParagraph()
{
    QString paragraph;
    while (paragraph.size() < 50000)
        paragraph += QStringLiteral("The chip did not answer the command that was sent to it. ");
    return paragraph;
}

} // namespace vxtest
