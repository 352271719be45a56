#include "platform/QtPrompter.h"

#include "platform/FileNames.h"
#include "platform/Help.h"
#include "platform/ui/Modal.h"
#include "platform/ui/WrittenLines.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <memory>

#include <unistd.h>

namespace vx {

namespace {

struct ButtonSpec
{
    QMessageBox::StandardButton button;
    Answer answer;
};

QList<ButtonSpec> buttonsFor(Buttons b)
{
    switch (b) {
    case Buttons::Ok: return {{QMessageBox::Ok, Answer::Ok}};
    case Buttons::OkCancel: return {{QMessageBox::Ok, Answer::Ok}, {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::AbortRetryIgnore:
        return {{QMessageBox::Abort, Answer::Abort}, {QMessageBox::Retry, Answer::Retry}, {QMessageBox::Ignore, Answer::Ignore}};
    case Buttons::YesNoCancel:
        return {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}, {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::YesNo: return {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}};
    case Buttons::RetryCancel: return {{QMessageBox::Retry, Answer::Retry}, {QMessageBox::Cancel, Answer::Cancel}};
    }
    return {{QMessageBox::Ok, Answer::Ok}};
}

QMessageBox::Icon iconFor(Icon i)
{
    switch (i) {
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// A message box as wide as the longest line its text was written with, and
// its title: Qt's own box wraps at half the screen, and then the writer's
// line breaks leave ragged lines. A file path in it reads whole on its line,
// a word wider than a line breaks inside itself, and its text is the
// message as written.
class WrittenLinesBox : public QMessageBox
{
public:
    WrittenLinesBox(Icon icon, const QString &title, const QString &text, QWidget *parent)
        : QMessageBox(icon, title, text, NoButton, parent)
    {
    }

protected:
    // Qt sizes the box as it is shown, before the box is on the screen, and
    // the fit sizes it after Qt. A layout request is the fit's alone: Qt's
    // own sizing, to its own limits (600 wide on a screen 1080 wide), would
    // give the window a width before the fit's, and the window system can
    // report the first after the second. The window manager frames the box
    // once it is up, and then its frame is known.
    void showEvent(QShowEvent *e) override
    {
        QMessageBox::showEvent(e);
        fit();
        place();
    }
    bool event(QEvent *e) override
    {
        const bool done = e->type() == QEvent::LayoutRequest ? QDialog::event(e) : QMessageBox::event(e);
        if (!isVisible())
            return done;
        switch (e->type()) {
        case QEvent::LayoutRequest:
            fit();
            place();
            break;
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Expose: place(); break;
        case QEvent::WindowActivate:
            // Up and framed: the window manager may have put it where it
            // would stand at another size.
            if (!mActivated)
                mAstray = true;
            mActivated = true;
            place();
            break;
        default: break;
        }
        return done;
    }

private:
    void fit()
    {
        if (auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
            fitWrittenLines(this, label);
    }
    // Centred over its owner in sight, or on the screen, at its own size:
    // whenever its frame stands at another size than it was centred at (its
    // size or its frame settled after it was placed), and after the window
    // system had it at a size it was not given (it reports a size the window
    // had before, now and then, and places it by that). A box the user moved
    // keeps its size, and stays where it was put.
    void place()
    {
        if (size() != minimumSize() || size() != maximumSize()) {
            mAstray = true;
            return;
        }
        const QSize frame = frameGeometry().size();
        if (frame == mPlacedAt && !mAstray)
            return;
        mPlacedAt = frame;
        mAstray = false;
        if (QWidget *owner = parentWidget(); owner && owner->window()->isVisible())
            CentreOver(this, owner->window());
        else
            CentreOnScreen(this);
    }
    QSize mPlacedAt;
    bool mAstray = false;
    bool mActivated = false;
};

// Qt's own file dialog reads a name typed in it well in most forms, and
// each of those is kept here: a leading "~" or "~user" is that home folder
// (unless a name so typed stands in the dialog's folder), a relative name is
// in the dialog's folder and an absolute one stands as typed, ".." and
// "../x" reach the folder above, a folder typed is gone to (chosen, in a
// folder browse), the default extension is added to a last part without a
// dot, a file that is there is asked about before it is replaced, and a name
// longer than its folder allows is refused. But it reads quotation marks as
// a list of names ("a" "b"), so that odd "q".txt would be saved as q.txt and
// sub/"q.v2" is looked for in its own folder; it looks for a folder typed by
// name in the program's folder, so that a folder typed would be saved as a
// file of that name; and a name in a folder that is not there it saves, or
// answers in three lines. A save dialog asks for one name: it reads every
// name typed here. An open dialog and a folder browse read here the names
// Qt misreads, and leave it the rest (a list of names among them).
class FileNameDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;
    // The file or folder chosen, when the name typed was read here.
    QString typedFile;

    void accept() override
    {
        auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        const QString typed =
            edit && edit->isVisible() ? typedHomeName(edit->text(), directory().absolutePath()) : QString();
        if (!readsHere(typed)) {
            QFileDialog::accept();
            return;
        }
        const bool save = acceptMode() == AcceptSave;
        const bool folders = fileMode() == Directory;
        const QString name = isFolder(typed) ? typed : typedSaveName(typed, save ? defaultSuffix() : QString());
        if (name.isEmpty()) {
            say(QStringLiteral("There is no name between the quotation marks."));
            return;
        }
        const QFileInfo file(directory().absoluteFilePath(name));
        if (file.isDir() && !folders) {
            const QString folder = QDir::cleanPath(file.absoluteFilePath());
            setDirectory(folder);
            // In a save dialog the folder stays in the field, whole, so that
            // a name typed after it is saved there.
            if (save)
                edit->setText(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
            else
                edit->clear();
            return;
        }
        // The folder the name is in, or the one it names.
        const QString folder =
            QDir::cleanPath(folders || name.endsWith(QLatin1Char('/')) ? file.absoluteFilePath() : file.absolutePath());
        if (!QFileInfo(folder).isDir()) {
            say(pathExists(folder) ? QStringLiteral("%1 is not a folder.").arg(folder)
                                   : QStringLiteral("The folder %1 does not exist.").arg(folder));
            return;
        }
        if (folders) {
            typedFile = folder;
            QDialog::accept();
            return;
        }
        if (!save && !file.exists()) {
            say(QStringLiteral("The file %1 does not exist.").arg(file.absoluteFilePath()));
            return;
        }
        if (save && !file.exists()) {
            const long longest = ::pathconf(fileNameBytes(folder).constData(), _PC_NAME_MAX);
            if (longest > 0 && fileNameBytes(file.fileName()).size() > longest) {
                say(QStringLiteral("The name is longer than %1 allows.").arg(folder));
                return;
            }
        }
        if (save && file.exists() && !testOption(DontConfirmOverwrite) &&
            QMessageBox::warning(this, windowTitle(),
                                 QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(file.fileName()),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        typedFile = file.absoluteFilePath();
        QDialog::accept();
    }

private:
    [[nodiscard]] bool isFolder(const QString &typed) const
    {
        return !typed.isEmpty() && QFileInfo(directory().absoluteFilePath(typed)).isDir();
    }
    // Every name but ".." in a save dialog. Elsewhere: one pair of marks
    // wholly around the last part, or around nothing; a name ending in "/"
    // that is no folder; a name in a folder that is not there; in a folder
    // browse, any name of no folder.
    [[nodiscard]] bool readsHere(const QString &typed) const
    {
        if (typed.isEmpty() || typed == QLatin1String(".."))
            return false;
        if (acceptMode() == AcceptSave)
            return true;
        if (typed.contains(QLatin1Char('"')))
            return typedSaveName(typed, QString()) != typed;
        if (isFolder(typed))
            return false;
        const QFileInfo file(directory().absoluteFilePath(typed));
        return fileMode() == Directory || typed.endsWith(QLatin1Char('/')) || !QFileInfo(file.absolutePath()).isDir();
    }
    // One line, and the dialog stays open.
    void say(const QString &text)
    {
        WrittenLinesBox box(QMessageBox::Warning, windowTitle(), text, this);
        box.addButton(QMessageBox::Ok);
        box.exec();
    }
};

} // namespace

QStringList QtPrompter::qtFilters(const QString &filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter.isEmpty() ? QStringList() : filter.split(QStringLiteral(";;"));
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList each;
        for (const QString &pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // "*.*" is every file, a name without a dot too; Qt would list
            // only names that hold one.
            const QString p = pattern.trimmed();
            each << (p == QLatin1String(kExecutableFiles) || p == QLatin1String("*.*") ? QStringLiteral("*") : p);
        }
        const QString patterns = each.join(QLatin1Char(' '));
        QString label = parts[i];
        if (!label.contains(QLatin1Char('(')))
            label += QStringLiteral(" (") + patterns + QLatin1Char(')');
        else
            label = label.left(label.indexOf(QLatin1Char('('))).trimmed() + QStringLiteral(" (") + patterns + QLatin1Char(')');
        out << label;
    }
    return out;
}

int QtPrompter::executableFilterIndex(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2)
        if (parts[i + 1] == QLatin1String(kExecutableFiles))
            return i / 2;
    return -1;
}

Reply QtPrompter::ask(const Prompt &p)
{
    Reply r;
    const QString title = p.title.isEmpty() ? programTitle() : p.title;
    switch (p.kind) {
    case PromptKind::Message: {
        WrittenLinesBox box(iconFor(p.icon), title, p.text, mParent);
        const QList<ButtonSpec> specs = buttonsFor(p.buttons);
        QList<QAbstractButton *> made;
        for (const ButtonSpec &s : specs)
            made << box.addButton(s.button);
        QPushButton *help = nullptr;
        if (p.helpTopic != 0)
            help = box.addButton(QMessageBox::Help);
        const int def = qBound(1, p.defaultButton, int(made.size())) - 1;
        box.setDefaultButton(qobject_cast<QPushButton *>(made[def]));
        for (;;) {
            box.exec();
            QAbstractButton *clicked = box.clickedButton();
            if (help && clicked == help) {
                showHelpTopic(p.helpTopic);
                continue;
            }
            const int idx = made.indexOf(clicked);
            if (idx >= 0) {
                r.answer = specs[idx].answer;
            } else {
                // Closed with Escape or the title bar: the box's cancel answer.
                r.answer = specs.size() == 1 ? specs[0].answer : specs.back().answer;
            }
            break;
        }
        r.accepted = r.answer == Answer::Ok || r.answer == Answer::Yes;
        return r;
    }
    case PromptKind::Input: {
        bool ok = false;
        const QString t = QInputDialog::getText(mParent, title, p.text, QLineEdit::Normal, p.defaultText, &ok);
        r.accepted = ok;
        r.answer = ok ? Answer::Ok : Answer::Cancel;
        if (ok)
            r.text = t;
        return r;
    }
    case PromptKind::OpenFile:
    case PromptKind::SaveFile: {
        FileNameDialog dlg(mParent, p.title);
        const QStringList filters = qtFilters(p.filter);
        if (!filters.isEmpty()) {
            dlg.setNameFilters(filters);
            dlg.selectNameFilter(filters.value(qBound(1, p.filterIndex, int(filters.size())) - 1));
        }
        if (const int exec = executableFilterIndex(p.filter); exec >= 0 && exec < filters.size()) {
            // The desktop's own dialog cannot filter on the execute permission.
            dlg.setOption(QFileDialog::DontUseNativeDialog);
            const QDir::Filters plain = dlg.filter();
            const QString execFilter = filters[exec];
            auto apply = [&dlg, plain, execFilter](const QString &chosen) {
                dlg.setFilter(chosen == execFilter ? plain | QDir::Executable : plain);
            };
            QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, apply);
            apply(dlg.selectedNameFilter());
        }
        // With no folder of its own the dialog would start in the current
        // folder, which is the program's: the user's files are at home.
        dlg.setDirectory(p.initialDir.isEmpty() ? QDir::homePath() : p.initialDir);
        if (!p.defaultText.isEmpty())
            dlg.selectFile(p.defaultText);
        if (p.kind == PromptKind::SaveFile) {
            dlg.setAcceptMode(QFileDialog::AcceptSave);
            dlg.setFileMode(QFileDialog::AnyFile);
            dlg.setDefaultSuffix(p.defaultSuffix);
            if (!p.overwritePrompt)
                dlg.setOption(QFileDialog::DontConfirmOverwrite);
        } else {
            dlg.setFileMode(p.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        }
        if (dlg.exec() == QDialog::Accepted) {
            r.files = dlg.typedFile.isEmpty() ? dlg.selectedFiles() : QStringList{dlg.typedFile};
            for (QString &file : r.files)
                file = chosenFileName(file); // a name that is not UTF-8
            r.filterIndex = int(filters.indexOf(dlg.selectedNameFilter())) + 1;
            r.accepted = !r.files.isEmpty();
            r.answer = Answer::Ok;
        }
        return r;
    }
    case PromptKind::Folder: {
        FileNameDialog dlg(mParent, p.title);
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly);
        dlg.setDirectory(p.initialDir.isEmpty() ? QDir::homePath() : p.initialDir);
        const QString dir = dlg.exec() != QDialog::Accepted ? QString()
                            : dlg.typedFile.isEmpty()       ? dlg.selectedFiles().value(0)
                                                            : dlg.typedFile;
        if (!dir.isEmpty()) {
            r.files = {dir};
            r.accepted = true;
            r.answer = Answer::Ok;
        }
        return r;
    }
    case PromptKind::Print:
    case PromptKind::PageSetup:
        return askPrinter(p, nullptr);
    }
    return r;
}

Reply QtPrompter::askPrinter(const Prompt &p, QPrinter *printer)
{
    Reply r;
    QPrinter fallback;
    std::unique_ptr<QDialog> dlg;
    if (p.kind == PromptKind::PageSetup) {
        dlg = std::make_unique<QPageSetupDialog>(printer ? printer : &fallback, mParent);
    } else {
        auto print = std::make_unique<QPrintDialog>(printer ? printer : &fallback, mParent);
        // A page range, but no printing of a selection or a current page.
        print->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                          QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
        if (p.pageCount > 0)
            print->setMinMax(1, p.pageCount);
        dlg = std::move(print);
    }
    if (!p.title.isEmpty())
        dlg->setWindowTitle(p.title);
    r.accepted = dlg->exec() == QDialog::Accepted;
    r.answer = r.accepted ? Answer::Ok : Answer::Cancel;
    return r;
}

} // namespace vx
