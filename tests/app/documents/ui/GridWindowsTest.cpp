// The music score and dictionary windows: compiling their rows, playing a
// score on the emulated chip, and what a failed compile or write reports.
#include "app/Globals.h"
#include "app/documents/GridClipboard.h"
#include "app/documents/ui/CompileDrivers.h"
#include "app/documents/ui/Documents.h"
#include "app/documents/ui/FileCommands.h"
#include "app/documents/ui/frmDictionary.h"
#include "app/documents/ui/frmMusic.h"
#include "app/documents/ui/TextBox.h"
#include "app/documents/ui/frmTextBox.h"
#include "chipsim/Chip.h"
#include "chipsim/SimBackend.h"
#include "common/Clock.h"
#include "components/cantorel/cCantorel.h"
#include "controls/splitter/Splitter.h"
#include "components/lexmold/cLexmold.h"
#include "link/SerialComm.h"
#include "link/cTolvane.h"
#include "platform/Prompter.h"
#include "tests/app/documents/GridTesting.h"
#include "tests/support/Files.h"
#include "tests/support/SimLink.h"
#include "tests/support/TestEnv.h"
#include "tests/support/Ui.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using vxtest::readAll;
using vxtest::writeAll;

using gridtest::rowsOf;

QByteArray sourceOf(const QStringList &lines)
{
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

class GridWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vxtest::isolateEnvironment();
        ResetGlobals();
        ResetDocuments();
        RegisterMusicDocuments();
        RegisterDictionaryDocuments();
        dir = QString::fromStdString(vxtest::freshDir("grid-windows"));
        TempFolder = QString::fromStdString(vxtest::freshDir("grid-windows-temp")) + QLatin1Char('/');
        DicCompiler = &lexmold;
        MusicCompiler = &cantorel;
        lexmold.SetMessageSink([this](const std::string &text, const std::string &) {
            ruleMessages.append(QString::fromStdString(text));
        });
    }
    void TearDown() override
    {
        ResetDocuments();
        vxtest::detachSimChip();
        DicCompiler = nullptr;
        MusicCompiler = nullptr;
    }

    chipsim::Chip *attachChip()
    {
        return vxtest::attachSimChip(link, 7);
    }

    [[nodiscard]] QStringList tempFiles() const { return QDir(TempFolder).entryList(QDir::Files); }

    vx::ScriptedPrompter prompts;
    cLexmold lexmold;
    cCantorel cantorel;
    cTolvane link;
    QStringList ruleMessages;
    QString dir;
};

} // namespace

TEST_F(GridWindows, MusicScoreCompilesPlaysAndReportsItsErrors)
{
    NewMusicDocument();
    auto *w = qobject_cast<frmMusic *>(ActiveDocument());
    ASSERT_NE(w, nullptr);
    // A new score opens on its first line, ready to type; an opened file gets no extra row.
    EXPECT_EQ(w->vbalGrid1->Rows(), 1);
    EXPECT_TRUE(w->vbalGrid1->isEditing());
    EXPECT_EQ(w->vbalGrid1->lRowS, 1);
    EXPECT_FALSE(w->record().Dirty);
    writeAll(dir + QStringLiteral("/one.tgn"), "v1qc4\r\n");
    DocumentWindow *opened = OpenDocument(vx::WindowKind::Music, dir + QStringLiteral("/one.tgn"));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(qobject_cast<frmMusic *>(opened)->vbalGrid1->Rows(), 1);
    opened->frame()->close();
    ActiveDocIndex = w->slot();
    QStringList lines;
    for (int i = 1; i <= 11; ++i)
        lines << QStringLiteral("v1qc4v2qe4");
    lines << QStringLiteral("v1qc9");
    w->vbalGrid1->setRows(rowsOf(lines));
    const QString tgx = dir + QStringLiteral("/score.tgx");
    writeAll(tgx, "stale");

    // A bad note in row 12: its code without the object-error base, the row selected, no object file.
    prompts.queueFiles({tgx});
    prompts.queue(vx::Answer::Ok);
    CompileMusicScore();
    EXPECT_EQ(prompts.last().text, QStringLiteral("Error 3004: Invalid note (voice 1) in line 12"));
    EXPECT_EQ(w->vbalGrid1->SelectedRow(), 12);
    EXPECT_FALSE(QFile::exists(tgx));
    EXPECT_TRUE(tempFiles().isEmpty());

    // Mended, it compiles to what the compiler makes of the same lines.
    lines.last() = QStringLiteral("v1hg4");
    w->vbalGrid1->setRows(rowsOf(lines));
    prompts.queueFiles({tgx});
    prompts.queue(vx::Answer::Ok);
    CompileMusicScore();
    EXPECT_EQ(prompts.last().text, QStringLiteral("'Score.tgx' was successfully created. "));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Compile Music Score"));
    const QString ownSource = dir + QStringLiteral("/own.tgn");
    const QString ownObject = dir + QStringLiteral("/own.tgx");
    writeAll(ownSource, sourceOf(lines));
    int line = 0;
    cantorel.CompileFile(ownSource.toStdString(), ownObject.toStdString(), line);
    const QByteArray compiled = readAll(ownObject);
    EXPECT_EQ(readAll(tgx), compiled);
    // A row beginning ";#" is a comment to the score compiler too.
    QStringList noted = lines;
    noted.insert(3, QStringLiteral(";# my comment"));
    w->vbalGrid1->setRows(rowsOf(noted));
    prompts.queueFiles({tgx});
    prompts.queue(vx::Answer::Ok);
    CompileMusicScore();
    EXPECT_EQ(readAll(tgx), compiled);

    // Ctrl+P plays it: the chip hears the records after the tone command,
    // and the temporary folder is left empty.
    chipsim::Chip *chip = attachChip();
    vx::Clock::setSpeed(50.0);
    QTest::keyClick(w->vbalGrid1, Qt::Key_P, Qt::ControlModifier);
    vx::Clock::setSpeed(1.0);
    const QByteArray heard = chip->acceptedBytes();
    const QByteArray body = compiled.mid(compiled.indexOf('j') + 1);
    EXPECT_TRUE(heard.contains(QByteArray("\x18\x01j", 3) + body)) << heard.toHex().toStdString();
    EXPECT_TRUE(heard.endsWith(QByteArray(8, '\0') + QByteArray("\x00\x00\x00\x18", 4)));
    EXPECT_EQ(chip->tones().size(), 12);
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_FALSE(Busy);

    // A source that cannot be written is reported; nothing is left behind.
    QStringList big;
    for (int i = 0; i < 400; ++i)
        big << QStringLiteral("v1qc4v2qe4v3qg4 ; a long line to fill the disk");
    w->vbalGrid1->setRows(rowsOf(big));
    chip->clearLogs();
    prompts.queue(vx::Answer::Ok);
    vxtest::onFullDisk(4096, [] { PlayMusicScore(); });
    EXPECT_TRUE(prompts.last().text.startsWith(QStringLiteral("Error 75: "))) << prompts.last().text.toStdString();
    EXPECT_TRUE(chip->acceptedBytes().isEmpty());
    EXPECT_TRUE(tempFiles().isEmpty());
}

TEST_F(GridWindows, DictionaryCompilesToWhatTheCompilerMakesAndSelectsABadRule)
{
    auto *w = qobject_cast<frmDictionary *>(NewDocument(vx::WindowKind::Dictionary));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Splitter1->SplitPercent(), 100);
    EXPECT_EQ(w->cboSortMethod->currentText(), QStringLiteral(" Decreasing Freq"));
    QStringList lines;
    for (char a = 'A'; a <= 'J'; ++a)
        for (char b = 'A'; b <= 'T'; ++b)
            lines << QStringLiteral("(%1%2)=AO F").arg(QLatin1Char(a)).arg(QLatin1Char(b));
    ASSERT_EQ(lines.size(), 200);
    w->vbalGrid1->setRows(rowsOf(lines));
    const QString dix = dir + QStringLiteral("/words.dix");

    prompts.queueFiles({dix});
    prompts.queue(vx::Answer::Ok);
    CompileDictionary();
    EXPECT_EQ(prompts.last().text, QStringLiteral("'Words.dix' was successfully created. "));
    EXPECT_EQ(prompts.last().title, QStringLiteral("Compile Dictionary"));
    const QString ownSource = dir + QStringLiteral("/own.dic");
    const QString ownObject = dir + QStringLiteral("/own.dix");
    writeAll(ownSource, sourceOf(lines));
    ASSERT_EQ(lexmold.CompileFile(ownSource.toStdU16String(), DictCharSet, ownObject.toStdU16String()), 0);
    EXPECT_EQ(readAll(dix), readAll(ownObject));

    // A compiled file that cannot be written is named as the user wrote it.
    prompts.queueFiles({dir + QStringLiteral("/Wörter/words.dix")});
    prompts.queue(vx::Answer::Ok);
    CompileDictionary();
    EXPECT_TRUE(prompts.last().text.contains(QStringLiteral("/Wörter/words.dix': No such file")))
        << prompts.last().text.toStdString();

    // A row the user began with ";#" stays a row through open and save, and
    // compiles as the comment it is: the same bytes.
    QStringList noted = lines;
    noted.insert(1, QStringLiteral(";# my comment"));
    const QString notedSource = dir + QStringLiteral("/noted.dic");
    writeAll(notedSource, sourceOf(noted));
    DocumentWindow *opened = OpenDocument(vx::WindowKind::Dictionary, notedSource);
    ASSERT_NE(opened, nullptr);
    auto *n = qobject_cast<frmDictionary *>(opened);
    EXPECT_EQ(gridtest::texts(n->vbalGrid1->rows()), noted);
    ASSERT_TRUE(n->SaveFile(notedSource, nullptr));
    EXPECT_EQ(readAll(notedSource), sourceOf(noted));
    prompts.queueFiles({dix});
    prompts.queue(vx::Answer::Ok);
    CompileDictionary();
    EXPECT_EQ(readAll(dix), readAll(ownObject));
    n->frame()->close();
    ActiveDocIndex = w->slot();

    // With a chip configured the download is offered; No sends nothing.
    Port = 3;
    ModuleName = QStringLiteral("Evaluation Board");
    prompts.queueFiles({dix});
    prompts.queue(vx::Answer::No);
    CompileDictionary();
    EXPECT_EQ(prompts.last().text, QStringLiteral("'Words.dix' was successfully created. Would you \r\nlike to "
                                                  "download it to the Evaluation Board at this time? "));
    EXPECT_EQ(prompts.last().buttons, vx::Buttons::YesNo);
    EXPECT_EQ(prompts.last().defaultButton, 2);

    // Yes sends the dictionary it wrote, whatever the name the user gave it.
    chipsim::Chip *chip = attachChip();
    Comm->setOutput(QByteArray("\r")); // the chip takes the line's speed
    cTolv = &link;
    DownloadTitle = QStringLiteral("SV3420 Download");
    const QString obj = dir + QStringLiteral("/words.obj");
    prompts.queueFiles({obj});
    prompts.queue(vx::Answer::Yes);
    prompts.queue(vx::Answer::Ok);
    CompileDictionary();
    EXPECT_EQ(prompts.last().text, QStringLiteral("'Words.obj' was successfully downloaded. "));
    EXPECT_EQ(chip->dictionary(), readAll(obj));
    EXPECT_EQ(readAll(obj), readAll(ownObject));
    cTolv = nullptr;
    vxtest::detachSimChip();
    Port = 0;

    // A bad rule in row 7: reported by the compiler, its row selected, no object file, no source left.
    lines[6] = QStringLiteral("(A)=Q");
    w->vbalGrid1->setRows(rowsOf(lines));
    const int before = static_cast<int>(prompts.prompts().size());
    prompts.queueFiles({dix});
    CompileDictionary();
    EXPECT_EQ(static_cast<int>(prompts.prompts().size()), before + 1); // only the file dialog
    EXPECT_EQ(ruleMessages.size(), 1);
    EXPECT_EQ(w->vbalGrid1->SelectedRow(), 7);
    EXPECT_FALSE(QFile::exists(dix));
    EXPECT_TRUE(tempFiles().isEmpty());

    // The rule check lets the section line pass, and nothing at compile-time checking.
    EXPECT_TRUE(CheckDictionaryRule(QStringLiteral(" c "), true));
    EXPECT_FALSE(CheckDictionaryRule(QStringLiteral("(A)=C"), true));
    DictSynCk = 1;
    EXPECT_TRUE(CheckDictionaryRule(QStringLiteral("(A)=C"), true));
}

// However a blank-like character comes into a cell (typed, pasted into the
// cell, pasted as rows, added from the word entry), the cell holds the blank
// it shows: nothing is asked, the rule is spoken and checked as it is
// stored, and the score compiles. A text window keeps a no-break space.
TEST_F(GridWindows, ACellHoldsTheBlankItShowsHoweverItComesIn)
{
    prompts.setLenient(true);
    enum Way { Typed, PastedInCell, PastedRows, WordEntry };
    const char *wayNames[] = {"typed", "pasted into the cell", "pasted as rows", "added from the word entry"};
    const struct
    {
        const char16_t *character;
        std::vector<Way> ways;
    } cases[] = {
        {u"\u00A0", {Typed, PastedInCell, PastedRows, WordEntry}},
        {u"\u2028", {PastedInCell, PastedRows, WordEntry}},
        {u"\u2029", {PastedInCell, PastedRows, WordEntry}},
        {u"\r\n", {PastedInCell, PastedRows, WordEntry}},
    };
    chipsim::Chip *chip = attachChip();
    Comm->setOutput(QByteArray("\r")); // the chip takes the line's speed
    ASSERT_TRUE(vxtest::runUntil([chip] { return !chip->acceptedBytes().isEmpty(); })) << "the chip never woke";
    // What Say sends for a box, once the chip has all of it.
    const auto said = [chip](void (frmDictionary::*say)(), frmDictionary *d, const QByteArray &expected) {
        chip->clearLogs();
        (d->*say)();
        EXPECT_TRUE(vxtest::runUntil([&] { return chip->acceptedBytes().size() >= expected.size(); }))
            << "Say never reached the chip";
        EXPECT_EQ(chip->acceptedBytes(), expected);
    };
    for (const vx::WindowKind kind : {vx::WindowKind::Music, vx::WindowKind::Dictionary}) {
        const bool music = kind == vx::WindowKind::Music;
        auto *w = qobject_cast<GridDocumentWindow *>(NewDocument(kind));
        ASSERT_NE(w, nullptr);
        GridEditor *grid = w->vbalGrid1;
        grid->CancelEdit();
        grid->setRows(GridRows{});
        const QString line = music ? QStringLiteral("v1qc4%1v2qe4") : QStringLiteral("(a%1b)=ey%1ow");
        const QString stored = line.arg(QLatin1Char(' '));
        QStringList expected;
        for (const auto &c : cases) {
            const QString ch = QString::fromUtf16(c.character);
            for (const Way way : c.ways) {
                if (way == WordEntry && music)
                    continue;
                SCOPED_TRACE(testing::Message() << (music ? "score, " : "dictionary, ") << wayNames[way] << ", U+"
                                                << QString::number(ch[0].unicode(), 16).toStdString());
                const auto asked = prompts.prompts().size();
                const QString text = line.arg(ch);
                switch (way) {
                case Typed:
                case PastedInCell:
                    grid->InsertGridRow();
                    ASSERT_TRUE(grid->isEditing());
                    grid->txtEdit->clear();
                    if (way == Typed) {
                        QTest::keyClicks(grid->txtEdit, text);
                    } else {
                        QApplication::clipboard()->setText(text);
                        grid->txtEdit->paste();
                    }
                    QTest::keyClick(grid->txtEdit, Qt::Key_Return);
                    break;
                case PastedRows:
                    (music ? ClipMusicRows() : ClipDicRows()) = QStringList{text};
                    grid->setFocus();
                    ASSERT_TRUE(w->EditCommand(EditAction::Paste));
                    break;
                case WordEntry: {
                    auto *d = qobject_cast<frmDictionary *>(w);
                    for (const auto &[box, pasted] : {std::pair(d->txtWord, QStringLiteral("a%1b")),
                                                      std::pair(d->txtSoundsLike, QStringLiteral("<ey%1ow>"))}) {
                        box->clear();
                        QApplication::clipboard()->setText(pasted.arg(ch));
                        box->paste();
                    }
                    said(&frmDictionary::picSayWord_Click, d, QByteArray("\x18\x01t\0a b\0", 8));
                    said(&frmDictionary::picSaySoundsLike_Click, d, QByteArray("\x18\x01" "d\0ey ow\0\x01t\0", 13));
                    QTest::keyClick(d->txtWord, Qt::Key_Return);
                    break;
                }
                }
                const GridRow &row = grid->rows().row(grid->SelectedRow());
                EXPECT_EQ(row.text, stored);
                EXPECT_NE(row.foreColor, kBadRuleFore);
                EXPECT_EQ(prompts.prompts().size(), asked);
                expected << stored;
            }
        }
        EXPECT_EQ(gridtest::texts(grid->rows()), expected);
        if (music) {
            // It compiles to what the compiler makes of the same lines.
            const QString tgx = dir + QStringLiteral("/blanks.tgx");
            prompts.queueFiles({tgx});
            prompts.queue(vx::Answer::Ok);
            CompileMusicScore();
            EXPECT_EQ(prompts.last().text, QStringLiteral("'Blanks.tgx' was successfully created. "));
            const QString ownSource = dir + QStringLiteral("/blanks.tgn");
            const QString ownObject = dir + QStringLiteral("/own.tgx");
            writeAll(ownSource, sourceOf(expected));
            int errLine = 0;
            cantorel.CompileFile(ownSource.toStdString(), ownObject.toStdString(), errLine);
            EXPECT_EQ(readAll(tgx), readAll(ownObject));
        }
        w->record().Dirty = false;
        w->frame()->close();
    }

    RegisterTextDocuments();
    auto *t = qobject_cast<frmTextBox *>(NewDocument(vx::WindowKind::Text));
    ASSERT_NE(t, nullptr);
    QTest::keyClicks(t->txtInputBox, QStringLiteral("a\u00A0b"));
    QApplication::clipboard()->setText(QStringLiteral("\u00A0c"));
    t->txtInputBox->paste();
    EXPECT_EQ(t->txtInputBox->Text(), QStringLiteral("a\u00A0b\u00A0c"));
}

// A typed character the code page lacks is named before a save, a compile,
// a play or a rule check turns it into "?"; a No writes, compiles and sends
// nothing. A comment's characters reach no compiled file and are not asked.
TEST_F(GridWindows, CharactersTheCodePageLacksAreAskedAboutFirst)
{
    const QString lost = QStringLiteral("\r\n\r\n\u017c\r\n\r\n");
    struct Kind
    {
        vx::WindowKind kind;
        const char *source, *shown, *object;
        QStringList rows;
        QByteArray saved;
        void (*compile)();
        const char *created;
    } kinds[] = {
        {vx::WindowKind::Dictionary, "/pl.dic", "Pl.dic", "/pl.dix",
         {QStringLiteral("(\u017c)=EY"), QStringLiteral(";\u0142")},
         "(?)=EY\r\n;?\r\n", CompileDictionary, "'Pl.dix' was successfully created. "},
        {vx::WindowKind::Music, "/pl.tgn", "Pl.tgn", "/pl.tgx",
         {QStringLiteral("--r\u017c"), QStringLiteral("p\u017c"), QStringLiteral("v1qc4"), QStringLiteral(";\u0142")},
         "--r?\r\np?\r\nv1qc4\r\n;?\r\n", CompileMusicScore, "'Pl.tgx' was successfully created. "},
    };
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.source);
        auto *w = qobject_cast<GridDocumentWindow *>(NewDocument(k.kind));
        ASSERT_NE(w, nullptr);
        w->vbalGrid1->setRows(rowsOf(k.rows));
        const QString source = dir + QLatin1String(k.source);
        const QString object = dir + QLatin1String(k.object);
        writeAll(source, "old\r\n");
        writeAll(object, "stale");
        w->record().FileName = source;
        w->record().Dirty = true;

        // The save names both characters; No keeps the old file and the mark.
        const auto before = prompts.prompts().size();
        prompts.queue(vx::Answer::No);
        FileSave();
        ASSERT_EQ(prompts.prompts().size(), before + 1);
        EXPECT_TRUE(prompts.last().text.startsWith(QLatin1String(k.shown) + QStringLiteral(" holds")));
        EXPECT_TRUE(prompts.last().text.endsWith(QStringLiteral("\r\n\r\n\u017c  \u0142\r\n\r\nSave anyway?")));
        EXPECT_EQ(prompts.last().defaultButton, 2);
        EXPECT_EQ(readAll(source), QByteArray("old\r\n"));
        EXPECT_TRUE(w->record().Dirty);
        prompts.queue(vx::Answer::Yes);
        FileSave();
        EXPECT_EQ(readAll(source), k.saved);
        EXPECT_FALSE(w->record().Dirty);

        // The compile names the rule's character only; No compiles nothing.
        const auto asked = prompts.prompts().size();
        prompts.queueFiles({object});
        prompts.queue(vx::Answer::No);
        k.compile();
        ASSERT_EQ(prompts.prompts().size(), asked + 2);
        EXPECT_TRUE(prompts.last().text.startsWith(QLatin1String(k.created).mid(1, 6) + QStringLiteral(" holds")));
        EXPECT_TRUE(prompts.last().text.endsWith(QStringLiteral("each would be compiled as \"?\":") + lost +
                                                 QStringLiteral("Compile anyway?")))
            << prompts.last().text.toStdString();
        EXPECT_EQ(prompts.last().defaultButton, 2);
        EXPECT_EQ(readAll(object), QByteArray("stale"));
        EXPECT_TRUE(tempFiles().isEmpty());
        prompts.queueFiles({object});
        prompts.queue(vx::Answer::Yes);
        prompts.queue(vx::Answer::Ok);
        k.compile();
        EXPECT_EQ(prompts.last().text, QLatin1String(k.created)) << prompts.last().text.toStdString();
        EXPECT_NE(readAll(object), QByteArray("stale"));
        w->frame()->close();
    }

    // Played straight from the grid, a No sends the chip nothing.
    chipsim::Chip *chip = attachChip();
    auto *score = qobject_cast<frmMusic *>(NewDocument(vx::WindowKind::Music));
    score->vbalGrid1->setRows(rowsOf({QStringLiteral("v1qc4 \u017c")}));
    chip->clearLogs();
    prompts.queue(vx::Answer::No);
    PlayMusicScore();
    EXPECT_TRUE(prompts.last().text.endsWith(lost + QStringLiteral("Play anyway?")));
    EXPECT_TRUE(chip->acceptedBytes().isEmpty());
    EXPECT_TRUE(tempFiles().isEmpty());
    score->frame()->close();

    // The rule check: silent, such a rule fails; asked, No fails it and Yes
    // checks it as it will compile. The word entry's Add, the end of a cell
    // edit and Uncomment ask the same, compile nothing, and so end on what
    // Yes does; a line separator beside the character is the blank it shows
    // and is not named.
    auto *dic = qobject_cast<frmDictionary *>(NewDocument(vx::WindowKind::Dictionary));
    GridEditor *grid = dic->vbalGrid1;
    EXPECT_FALSE(CheckDictionaryRule(QStringLiteral("(\u017c)=EY"), true));
    EXPECT_TRUE(CheckDictionaryRule(QStringLiteral(";\u017c"), true));
    enum class Way { Add, CellEdit, Uncomment };
    for (const Way way : {Way::Add, Way::CellEdit, Way::Uncomment}) {
        for (const vx::Answer a : {vx::Answer::No, vx::Answer::Yes}) {
            SCOPED_TRACE(testing::Message() << "way " << int(way) << (a == vx::Answer::Yes ? " Yes" : " No"));
            const auto asked = prompts.prompts().size();
            prompts.queue(a);
            switch (way) {
            case Way::Add:
                dic->txtWord->setText(QStringLiteral("\u017c\u2028x"));
                dic->txtSoundsLike->setText(QStringLiteral("<EY>"));
                dic->cmdAdd_Click();
                break;
            case Way::CellEdit:
                grid->InsertGridRow();
                ASSERT_TRUE(grid->isEditing());
                grid->txtEdit->setPlainText(QStringLiteral("(\u017c\u2028x)=EY"));
                QTest::keyClick(grid->txtEdit, Qt::Key_Return);
                break;
            case Way::Uncomment:
                grid->setRows(rowsOf({QStringLiteral(";(\u017c x)=EY")}));
                grid->setCellSelected(1, 3, true);
                grid->setFocus();
                ASSERT_TRUE(dic->EditCommand(EditAction::Uncomment));
                break;
            }
            ASSERT_EQ(prompts.prompts().size(), asked + 1);
            EXPECT_TRUE(prompts.last().text.endsWith(lost + QStringLiteral("Accept the rule anyway?")))
                << prompts.last().text.toStdString();
            EXPECT_EQ(prompts.last().defaultButton, 2);
            const GridRow &row = grid->rows().row(grid->SelectedRow());
            EXPECT_EQ(row.text, QStringLiteral("(\u017c x)=EY"));
            EXPECT_EQ(row.foreColor == kBadRuleFore, a == vx::Answer::No);
        }
    }
    EXPECT_TRUE(ruleMessages.isEmpty());
}
