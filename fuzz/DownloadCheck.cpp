// What the link refuses before a download: a file's kind by its name or its
// head, then the check of its head, its tail and its length, as the link
// reads them from the file. The first byte picks the name's ending, whether
// the kind is given or found, the chip and its recording memory.
#include "link/DownloadCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const char *const kEndings[] = {".sfx", ".grt", ".dix", ".pcm", ".bin", ".wav", ".PCM", ""};
    if (size == 0)
        return 0;
    const std::uint8_t pick = data[0];
    const QByteArray file(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    const QString path = QStringLiteral("/tmp/in/sound") + QLatin1String(kEndings[pick & 7]);
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const bool olderChip = (pick & 8) != 0;
    const qint64 recMem = (pick & 16) != 0 ? 4096 : 1536 * 1024;

    // As the link reads the file: its first bytes, its last few, its length.
    const QByteArray head = file.left(vx::DownloadHeadBytes);
    const QByteArray tail = file.right(vx::DownloadTailBytes);
    const vx::DownloadStream stream = (pick & 32) != 0 ? static_cast<vx::DownloadStream>(pick >> 6)
                                                       : vx::downloadStreamOf(path, head, file.size());
    const auto refusal = vx::downloadRefusal(name, stream, head, tail, file.size(), recMem, olderChip);
    if (refusal) {
        if (refusal->number() != LinkError::NotDownloadable || !refusal->description().contains(name))
            std::abort(); // every refusal names the file
        return 0;
    }
    // What is let through is a file the chip takes, not empty, not too long.
    if (stream == vx::DownloadStream::Other || file.isEmpty() || file.size() > vx::largestDownload(stream, recMem))
        std::abort();
    if (stream == vx::DownloadStream::ChipPcm && olderChip)
        std::abort();
    return 0;
}
