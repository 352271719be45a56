// A message laid out in lines, as a message box shows it, at widths from a
// pixel to a wide screen: every character of the text that is not a blank
// stands on exactly one line, in order, and nothing is added. The first byte
// picks how the rest reads (UTF-8, or UTF-16 with any code unit) and the
// font. Runs without a display: the offscreen platform, one application.
#include "platform/ui/WrittenLines.h"

#include <QFont>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// A text without its blanks and the invisible word joiner, which the layout
// uses itself and a shown line drops.
QString inked(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (!c.isSpace() && c != QChar(0x2060))
            out += c;
    return out;
}

void startApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_message_lines";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept to the end, as a program's own.
    static QGuiApplication *app = new QGuiApplication(argc, argv);
    (void)app;
}

} // namespace

// The fallback fonts' patterns that the font library hands the font
// database are never freed: not this program's leak.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (!QGuiApplication::instance())
        startApplication();
    if (size == 0)
        return 0;
    const std::uint8_t pick = data[0];
    const char *rest = reinterpret_cast<const char *>(data + 1);
    const auto n = static_cast<qsizetype>(size - 1);
    QString text;
    if ((pick & 1) != 0) {
        text.resize(n / 2);
        std::memcpy(text.data(), rest, static_cast<std::size_t>(n / 2) * sizeof(QChar));
    } else {
        text = QString::fromUtf8(rest, n);
    }
    // The same two fonts throughout, as a program's boxes use theirs.
    static const QFont plain = QGuiApplication::font();
    static const QFont large = [] {
        QFont f = plain;
        f.setPointSize(22);
        f.setBold(true);
        return f;
    }();
    const QFont &font = (pick & 2) != 0 ? large : plain;
    const QString whole = inked(text);
    for (const int width : {1, 7, 60, 240, 700, 3000}) {
        const QStringList lines = vx::messageLines(font, text, width);
        if (inked(lines.join(QString())) != whole)
            std::abort();
    }
    return 0;
}
