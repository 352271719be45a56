// Tones in both forms and as a music stream, and real-time sound at the
// fast speed, sent as the programs send them.

// The converter's headers come before Qt's, whose emit macro they would meet.
#include "components/sonvert/Compression.h"
#include "components/sonvert/PcmFile.h"

#include "Rig.h"
#include "tests/support/Bytes.h"

#include <gtest/gtest.h>

using namespace linktest;

namespace {

// A tone, a pause and a tone as the converter compresses them into a chip PCM
// file (plain form with the older rules, marked with the newer), the pause
// just long enough for the run it becomes to carry the count byte `count`.
QByteArray compressedWithRun(int count, bool marked)
{
    std::vector<std::uint8_t> s;
    const auto tone = [&s] {
        for (int k = 0; k < 4; ++k)
            for (int v : {0, 35, 57, 57, 35, 0, -35, -57, -57, -35})
                s.push_back(std::uint8_t(v));
    };
    tone();
    s.insert(s.end(), std::size_t(count + (marked ? 2 : 5)), 0);
    tone();
    if (marked)
        s.push_back(sonvert::kEndMark);
    auto data = sonvert::compressSamples(s, marked ? sonvert::CodecRules::Newer : sonvert::CodecRules::Older);
    if (marked)
        sonvert::appendEndMark(data);
    const auto file = sonvert::buildPcmFile(marked ? sonvert::PcmForm::Marked : sonvert::PcmForm::Plain,
                                            78 | sonvert::kCompressedBit, marked ? 5 : 0, data);
    return QByteArray(reinterpret_cast<const char *>(file.data()), qsizetype(file.size()));
}

// The samples the converter's own decoder makes of compressed data.
qint64 decodedSamples(const QByteArray &data, bool marked)
{
    return qint64(sonvert::decompressSamples({reinterpret_cast<const std::uint8_t *>(data.constData()),
                                              std::size_t(data.size())},
                                             marked ? sonvert::CodecRules::Newer : sonvert::CodecRules::Older)
                      .size());
}

} // namespace

TEST(Sound, ToneCommandsInBothFormsAndTheMusicStream)
{
    const QByteArray closing("\x00\x00\x01\x01\x00\x00\x00\x00" "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x18", 20);
    const struct
    {
        QByteArray setup, stream;
        QVector<chipsim::ToneEvent> tones;
    } cases[] = {
        // Emulation: the divider, then length and frequencies as bytes (0 is 256).
        {C + "-16g", "\x18" + C + "79j" + QByteArray("\x10\x77\xA8", 3) + NUL,
         {{false, 119 * 603.0 / 76, 168 * 603.0 / 76, 16 * 76 / 2410.0, 0, {}, 0, 0}}},
        {C + "-16g", "\x18" + C + "99j" + QByteArray("\x00\x18\x00", 3) + NUL,
         {{false, 24 * 603.0 / 56, 0, 256 * 56 / 2410.0, 0, {}, 0, 0}}},
        // Native: the length in 10 ms, then eight digits; two tones at once.
        {"", "\x18" + C + "50j07701336 " + C + "59999j03500440" + NUL,
         {{false, 770, 1336, 0.5, 0, {}, 0, 0}, {false, 350, 440, 599.99, 0, {}, 0, 0}}},
        // The music stream: settings, events (any byte is data), closing records.
        {"", "\x18" + C + "j" + QByteArray("\x00\xFF\x56\x00" "\x30\x80\x40\x00" "\x18\x18\x00\x01", 12) + closing,
         {{true, 0, 0, 60 / 86.0, 48, {128, 64, 0}, 255, 86}, {true, 0, 0, 30 / 86.0, 24, {24, 0, 1}, 255, 86}}},
    };
    for (const auto &c : cases) {
        SimLine line;
        line.send(c.setup + NUL + c.stream);
        const auto &got = line.chip->tones();
        ASSERT_EQ(got.size(), c.tones.size()) << c.stream.toHex().constData();
        for (qsizetype i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].music, c.tones[i].music);
            EXPECT_DOUBLE_EQ(got[i].f1, c.tones[i].f1);
            EXPECT_DOUBLE_EQ(got[i].f2, c.tones[i].f2);
            EXPECT_NEAR(got[i].seconds, c.tones[i].seconds, 1e-9);
            EXPECT_EQ(got[i].ticks, c.tones[i].ticks);
            EXPECT_EQ(got[i].divisors, c.tones[i].divisors);
            EXPECT_EQ(got[i].volume, c.tones[i].volume);
            EXPECT_EQ(got[i].tempo, c.tones[i].tempo);
        }
        EXPECT_TRUE(line.chip->spokenText().trimmed().isEmpty());
    }
}

TEST(Sound, TonesPlayInTurnAndHoldTheHostBack)
{
    SimLine line;
    line.send("\x18" + C + "j" + QByteArray("\x00\xFF\x56\x00", 4)); // tempo 86: 48 ticks take 0.7 s
    line.send(QByteArray("\x30\x01\x02\x03", 4));
    EXPECT_FALSE(line.comm.CTSHolding()) << "while the tone plays";
    const double sent = vx::Clock::seconds();
    line.send(QByteArray("\x30\x01\x02\x03", 4));
    EXPECT_GE(vx::Clock::seconds() - sent, 0.6);
    line.send(QByteArray("\x00\x00\x01\x01\x18", 5));
    EXPECT_TRUE(line.comm.CTSHolding()) << "CAN stops the tone";
    EXPECT_FALSE(line.chip->playingTones());
}

TEST(Sound, RealTimeSoundAtTheFastSpeedThenBack)
{
    const QByteArray plain = QByteArray::fromHex("0102030405060708090a0b0c0d0e0f10");
    const QByteArray marked = chipsim::makeMarkedPcm(78, 5, QByteArray::fromHex("112233445566778899"));
    struct Case
    {
        QByteArray command, blocks; // blocks as the player sends them, end mark included
        QByteArray header, data;
        bool ended;
        qint64 samples; // compressed: two a byte, a run's count more, none for 0x88
    };
    std::vector<Case> cases = {
        {"78#", plain + '\x80', "", plain, true, 16},
        {"206%", marked.mid(7), marked.mid(7, 9), QByteArray::fromHex("112233445566778899"), true, 16},
        {"78#", plain.left(5), "", plain.left(5), true, 5}, // stopped early: the end mark ends it
        {"78#", QByteArray(1, '\x80'), "", "", true, 0},
    };
    // A run's count byte is a count whatever its value, 128 included, in
    // both forms: the player sends the plain form's data and the marked
    // form's from offset 7 without its own end mark, then an end mark.
    for (int count : {127, 128, 129, 255}) {
        for (bool isMarked : {false, true}) {
            const QByteArray file = compressedWithRun(count, isMarked);
            const QByteArray data = file.mid(isMarked ? 16 : 4).chopped(isMarked ? 1 : 0);
            EXPECT_TRUE(data.contains(vxtest::bytes({isMarked ? 0x08 : 0x8F, count}))) << count;
            cases.push_back({"78%", file.mid(isMarked ? 7 : 4).chopped(isMarked ? 1 : 0) + '\x80',
                             isMarked ? file.mid(7, 9) : QByteArray(), data, true, decodedSamples(data, isMarked)});
        }
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.blocks.toHex().constData());
        SimLine line;
        line.send("\x18" + C + c.command);
        EXPECT_EQ(line.chip->lineBaud(), 115200);
        line.setSpeed(QStringLiteral("115200"));
        line.send(c.blocks);
        ASSERT_TRUE(pumpUntil([&] { return line.comm.CTSHolding(); })) << "played out";
        line.send(QByteArray("\x80\x80"));
        ASSERT_TRUE(pumpUntil([&] { return line.comm.CTSHolding(); }));
        ASSERT_TRUE(pumpUntil([&] { return line.chip->lineBaud() == 9600; })) << "the chip back at its speed";
        line.setSpeed(QStringLiteral("9600"));
        ASSERT_EQ(line.chip->pcmPlays().size(), 1);
        const chipsim::PcmPlay &p = line.chip->pcmPlays()[0];
        EXPECT_EQ(p.rateCode, 78);
        EXPECT_EQ(p.compressed, c.command.endsWith('%'));
        EXPECT_EQ(p.header, c.header);
        EXPECT_EQ(p.data, c.data);
        EXPECT_EQ(p.samples, c.samples);
        EXPECT_EQ(p.ended, c.ended);
        for (const chipsim::LoggedByte &b : line.chip->byteLog())
            EXPECT_TRUE(b.accepted) << int(b.byte) << " at " << b.baud;
        line.send(C + "99i" + NUL);
        EXPECT_EQ(line.readFor(1), QByteArray("c")) << "the line is back at its speed";
        EXPECT_TRUE(line.chip->spokenText().isEmpty());
    }
}

TEST(Sound, AStoredCompressedSoundPlaysForAllItsSamples)
{
    // A sound library entry as the chip stores it from either flavour: the
    // newer one's (length, code byte, tag, the marked file's data) and the
    // older one's (the plain file whole). The play the chip announces lasts
    // as long as the samples the decoder makes of the data.
    for (int count : {127, 128, 129, 255}) {
        for (bool tagged : {false, true}) {
            SCOPED_TRACE(std::to_string(count) + (tagged ? " newer" : " older"));
            const QByteArray file = compressedWithRun(count, tagged);
            QByteArray lib = vxtest::kSoundLibraryHead + (tagged ? file.mid(10) : file);
            if (!tagged)
                lib.replace(5, 3, "100").replace(31, 2, vxtest::bytes({1, 0})); // the entry count
            if (lib.size() % 2 == 0)
                lib.append('\0');
            const qsizetype length = lib.size() - 29;
            lib.replace(9, 4, vxtest::bytes({int(length & 0xFF), int(length >> 8), 0, 0}));
            quint16 sum = 0;
            for (qsizetype i = 9; i < lib.size(); ++i)
                sum = quint16(sum + quint8(lib[i]));
            lib += vxtest::bytes({sum & 0xFF, sum >> 8});
            QVector<chipsim::RecFile> files;
            ASSERT_EQ(chipsim::readSoundLibrary(lib, tagged, &files), 0);
            ASSERT_EQ(files.size(), 1);

            SimLine line;
            ASSERT_TRUE(line.chip->addRecFile(files[0].tag, files[0].pcm));
            line.send(C + "35?" + vxtest::bytes({0, 0, 0, 0, 0})); // play the first file
            const qint64 samples = decodedSamples(file.mid(tagged ? 16 : 4).chopped(tagged ? 1 : 0), tagged);
            const auto ms = quint32(double(samples) / (617000.0 / 77) * 1000.0);
            EXPECT_EQ(line.readFor(9).left(9).toHex(),
                      chipsim::Chip::frame(35, vxtest::bytes({0, int(ms & 0xFF), int(ms >> 8), 0, 0})).toHex());
        }
    }
}
