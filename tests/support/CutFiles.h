#pragma once

// Files cut short, one of each kind whose end or length is fixed, with the
// reason the link gives for refusing each: both programs refuse them alike.

#include "chipsim/Chip.h"
#include "tests/support/Bytes.h"

#include <QByteArray>

#include <vector>

namespace vxtest {

struct CutFile
{
    const char *name;
    QByteArray bytes;
    const char *why;
};

inline std::vector<CutFile> cutFiles()
{
    const QByteArray greeting = QByteArray("\r\r\x18\x1e\x01" "255wHello", 14) + '\0';
    QByteArray library = kSoundLibraryHead + QByteArray(96, 's');
    library[9] = char(100); // its data: the check sum that follows them is missing
    return {
        {"cut.dix", dictionaryOf(QByteArray(600, 'r')).left(300),
         "it lacks the closing bytes every compiled dictionary ends with."},
        {"cut.grt", greeting.chopped(1), "it lacks the NUL every greeting ends with."},
        {"cut.sfx", library, "its header says 131 bytes, but it holds 129."},
        {"cut.pcm", chipsim::makeMarkedPcm(78, 1, QByteArray(1999, 'p')).chopped(1),
         "its header says 2016 bytes, but it holds 2015."},
    };
}

} // namespace vxtest
