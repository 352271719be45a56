#include "common/Delay.h"

#include "common/Clock.h"

#include <QCoreApplication>
#include <QThread>

void Delay(double Seconds)
{
    const double start = vx::Clock::seconds();
    // Events are processed at least once, even for a zero wait: callers poll
    // the chip with short waits and rely on its replies arriving in between,
    // and a fine-grained clock is almost always past start + 0 already. The
    // end is judged before the events are taken, so a program held up past
    // it still sees what came meanwhile.
    for (;;) {
        const bool over = vx::Clock::seconds() > start + Seconds;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (over)
            return;
        QThread::msleep(10);
    }
}
