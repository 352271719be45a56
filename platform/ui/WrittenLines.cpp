#include "platform/ui/WrittenLines.h"

#include "platform/TextFiles.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace vx {

namespace {

// Room a title bar takes beside its title: the window's icon and buttons.
constexpr int kTitleBarRoom = 150;
// The longest line a writer breaks by hand.
constexpr int kParagraphChars = 120;
// The object name of the room a text taller than its screen scrolls in.
constexpr char kScrollRoom[] = "vx_message_scroll";
// U+2060: no line break on either side, no width. Only ever in what is
// drawn, never in a label's text.
constexpr QChar kWordJoiner(0x2060);

QStringList writtenLines(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineBreak);
}

int longestWrittenLine(const QFontMetrics &fm, const QString &text)
{
    int widest = 0;
    for (const QString &line : writtenLines(text))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

bool isPath(const QString &word)
{
    return word.contains(QLatin1Char('/'));
}

int widestPath(const QFontMetrics &fm, const QString &text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    int widest = 0;
    for (const QString &w : text.split(space, Qt::SkipEmptyParts))
        if (isPath(w))
            widest = std::max(widest, fm.horizontalAdvance(w));
    return widest;
}

// A text as it is drawn: its written line breaks as line separators, and
// word joiners at the inner break points of each path that a line holds.
// at[i] is the place in the text of drawn character i; at[drawn.size()] is
// the text's end.
struct Laid
{
    QString drawn;
    QList<qsizetype> at;
    QTextLayout layout;
    int height = 0;

    [[nodiscard]] int drawnAt(qsizetype written) const
    {
        return int(std::lower_bound(at.begin(), at.end(), written) - at.begin());
    }
};

std::unique_ptr<Laid> layOut(const QFont &font, const QString &text, int width, Qt::Alignment align)
{
    // A pixel stays free at the right: a glyph's smoothed edge may pass its
    // advance.
    width = std::max(width - 1, 1);
    auto laid = std::make_unique<Laid>();
    const QFontMetrics fm(font);
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            laid->drawn += QChar(QChar::LineSeparator);
            laid->at << i;
            i += c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n' ? 2 : 1;
            continue;
        }
        if (c.isSpace()) {
            laid->drawn += c;
            laid->at << i++;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        const QString word = text.mid(i, end - i);
        QList<qsizetype> joins;
        if (isPath(word) && fm.horizontalAdvance(word) <= width) {
            QTextBoundaryFinder finder(QTextBoundaryFinder::Line, word);
            for (qsizetype b = finder.toNextBoundary(); b > 0 && b < word.size(); b = finder.toNextBoundary())
                joins << b;
        }
        for (qsizetype k = 0; k < word.size(); ++k) {
            if (joins.contains(k)) {
                laid->drawn += kWordJoiner;
                laid->at << i + k;
            }
            laid->drawn += word.at(k);
            laid->at << i + k;
        }
        i = end;
    }
    laid->at << text.size();

    // Between words where it can; inside a word that no line holds.
    QTextOption option(align & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    laid->layout.setText(laid->drawn);
    laid->layout.setFont(font);
    laid->layout.setTextOption(option);
    laid->layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = laid->layout.createLine(); line.isValid(); line = laid->layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    laid->layout.endLayout();
    laid->height = int(std::ceil(y));
    return laid;
}

// Where a label draws its text.
QRect textRect(const QLabel *label)
{
    const int m = label->margin();
    return label->contentsRect().adjusted(m, m, -m, -m);
}

// Draws a label's text as laid out above, and lets it be selected and
// copied as written.
class MessageText : public QObject
{
public:
    explicit MessageText(QLabel *label) : QObject(label), mLabel(label) { label->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    [[nodiscard]] std::unique_ptr<Laid> laidOut() const
    {
        return layOut(mLabel->font(), mLabel->text(), textRect(mLabel).width(), mLabel->alignment());
    }
    // The top left corner of the lines: a text taller than its room starts
    // at the top, never above it.
    [[nodiscard]] QPointF origin(const Laid &laid) const
    {
        const QRect r = textRect(mLabel);
        int top = r.top();
        if (mLabel->alignment() & Qt::AlignVCenter)
            top += (r.height() - laid.height) / 2;
        else if (mLabel->alignment() & Qt::AlignBottom)
            top += r.height() - laid.height;
        return QPointF(r.left(), std::max(top, r.top()));
    }
    [[nodiscard]] qsizetype writtenAt(const QPointF &pos) const;
    [[nodiscard]] bool selectable() const { return mLabel->textInteractionFlags() & Qt::TextSelectableByMouse; }
    [[nodiscard]] QString selected() const
    {
        return mText.mid(std::min(mAnchor, mCursor), std::abs(mCursor - mAnchor));
    }
    void select(qsizetype anchor, qsizetype cursor)
    {
        mAnchor = anchor;
        mCursor = cursor;
        mLabel->update();
    }
    // A message may be written with CR LF or CR; what is copied ends its
    // lines as the desktop's text does, with LF.
    void copy(QClipboard::Mode mode) const
    {
        QClipboard *clipboard = QApplication::clipboard();
        if (!selected().isEmpty() && (mode == QClipboard::Clipboard || clipboard->supportsSelection()))
            clipboard->setText(normalizeLineBreaks(selected()), mode);
    }
    void paint();
    bool mouse(QMouseEvent *e);
    void contextMenu(const QPoint &at);

    QLabel *mLabel;
    QString mText; // the text the selection is in
    qsizetype mAnchor = 0;
    qsizetype mCursor = 0;
};

qsizetype MessageText::writtenAt(const QPointF &pos) const
{
    const std::unique_ptr<Laid> laid = laidOut();
    const QPointF p = pos - origin(*laid);
    const QTextLayout &layout = laid->layout;
    if (layout.lineCount() == 0)
        return 0;
    QTextLine line = layout.lineAt(0);
    for (int i = 1; i < layout.lineCount() && p.y() >= line.rect().bottom(); ++i)
        line = layout.lineAt(i);
    return laid->at.at(line.xToCursor(p.x()));
}

void MessageText::paint()
{
    const std::unique_ptr<Laid> laid = laidOut();
    QPainter painter(mLabel);
    const QPalette &palette = mLabel->palette();
    painter.setPen(palette.color(mLabel->foregroundRole()));
    QList<QTextLayout::FormatRange> marked;
    if (mAnchor != mCursor) {
        QTextLayout::FormatRange r;
        r.start = laid->drawnAt(std::min(mAnchor, mCursor));
        r.length = laid->drawnAt(std::max(mAnchor, mCursor)) - r.start;
        r.format.setBackground(palette.brush(QPalette::Highlight));
        r.format.setForeground(palette.brush(QPalette::HighlightedText));
        marked << r;
    }
    laid->layout.draw(&painter, origin(*laid), marked);
}

bool MessageText::mouse(QMouseEvent *e)
{
    const qsizetype at = writtenAt(e->position());
    if (e->type() == QEvent::MouseButtonPress && e->button() == Qt::LeftButton) {
        if (mLabel->focusPolicy() & Qt::ClickFocus)
            mLabel->setFocus(Qt::MouseFocusReason);
        select(at, at);
    } else if (e->type() == QEvent::MouseMove && (e->buttons() & Qt::LeftButton)) {
        select(mAnchor, at);
    } else if (e->type() == QEvent::MouseButtonDblClick && e->button() == Qt::LeftButton) {
        // The word under the pointer, blank to blank: a path whole.
        qsizetype from = at;
        qsizetype to = at;
        while (from > 0 && !mText.at(from - 1).isSpace())
            --from;
        while (to < mText.size() && !mText.at(to).isSpace())
            ++to;
        select(from, to);
    } else if (e->type() == QEvent::MouseButtonRelease) {
        copy(QClipboard::Selection);
    }
    return true;
}

void MessageText::contextMenu(const QPoint &at)
{
    QMenu menu(mLabel);
    QAction *copyAll = menu.addAction(QStringLiteral("&Copy"));
    copyAll->setEnabled(mAnchor != mCursor);
    QAction *all = menu.addAction(QStringLiteral("Select All"));
    QAction *chosen = menu.exec(at);
    if (chosen == copyAll)
        copy(QClipboard::Clipboard);
    else if (chosen == all)
        select(0, mText.size());
}

bool MessageText::eventFilter(QObject *, QEvent *e)
{
    if (mLabel->text() != mText) {
        mText = mLabel->text();
        mAnchor = mCursor = 0;
    }
    switch (e->type()) {
    case QEvent::Paint:
        paint();
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return selectable() && mouse(static_cast<QMouseEvent *>(e));
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(e);
        if (!selectable() || !(k->matches(QKeySequence::Copy) || k->matches(QKeySequence::SelectAll)))
            return false;
        if (e->type() == QEvent::ShortcutOverride) {
            e->accept();
        } else if (k->matches(QKeySequence::Copy)) {
            copy(QClipboard::Clipboard);
        } else {
            select(0, mText.size());
            copy(QClipboard::Selection);
        }
        return true;
    }
    case QEvent::ContextMenu:
        if (!selectable())
            return false;
        contextMenu(static_cast<QContextMenuEvent *>(e)->globalPos());
        return true;
    default:
        return false;
    }
}

// Page Up and Page Down, wherever the focus stands in the window, page
// through the room its text scrolls in: the room itself takes no focus, as
// a frame that holds it would not show it.
class PageKeys : public QObject
{
public:
    PageKeys(QWidget *window, QScrollArea *room) : QObject(room), mRoom(room) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key != Qt::Key_PageUp && key != Qt::Key_PageDown)
            return false;
        mRoom->verticalScrollBar()->triggerAction(key == Qt::Key_PageUp ? QAbstractSlider::SliderPageStepSub
                                                                         : QAbstractSlider::SliderPageStepAdd);
        return true;
    }

private:
    QScrollArea *mRoom;
};

} // namespace

void showAsMessage(QLabel *label)
{
    const QObjectList &children = label->children();
    if (std::none_of(children.begin(), children.end(), [](QObject *o) { return dynamic_cast<MessageText *>(o); }))
        new MessageText(label);
    label->update();
}

QStringList messageLines(const QFont &font, const QString &text, int width)
{
    const std::unique_ptr<Laid> laid = layOut(font, text, width, Qt::AlignLeft);
    QStringList lines;
    for (int i = 0; i < laid->layout.lineCount(); ++i) {
        const QTextLine line = laid->layout.lineAt(i);
        lines << laid->drawn.mid(line.textStart(), line.textLength())
                     .remove(kWordJoiner)
                     .remove(QChar(QChar::LineSeparator))
                     .trimmed();
    }
    return lines;
}

int messageHeight(const QLabel *label, int width)
{
    const QRect text = textRect(label);
    const int across = label->width() - text.width();
    const int down = label->height() - text.height();
    return layOut(label->font(), label->text(), width - across, label->alignment())->height + down;
}

void fitWrittenLines(QWidget *window, QLabel *label)
{
    QLayout *layout = window->layout();
    if (!layout)
        return;
    showAsMessage(label);
    layout->activate();
    // The text stands in the window's layout itself, or in the room it
    // scrolls in once it has needed one.
    auto *room = label->parentWidget() ? qobject_cast<QScrollArea *>(label->parentWidget()->parentWidget()) : nullptr;
    if (room && room->objectName() != QLatin1String(kScrollRoom))
        room = nullptr;
    QWidget *column = room ? static_cast<QWidget *>(room) : label;
    // The window's own width, the one it was given, never the width it has
    // now: for a while that is what the window system reported last, a width
    // the window had before, with the label standing out past it.
    const int own = window->minimumWidth() == window->maximumWidth() ? window->minimumWidth() : window->width();
    // The text's column runs from where the layout starts it, the same at any
    // width of the window, to the window's right margin.
    const int left = column->mapTo(window, QPoint()).x();
    const int right = window->contentsMargins().right() + layout->contentsMargins().right();
    // What the window holds beside the label's text: icon, margins, spacing,
    // and the scroll bar of its room.
    const int around = left + column->width() - textRect(label).width() + right;
    const QString text = label->text();
    const QFontMetrics fm = label->fontMetrics();
    // A text in one piece is left to wrap where the window's own width puts
    // it; a pixel or two of slack, as the layout rounds the advances.
    const int lines = writtenLines(text).size() < 2 ? 0 : around + longestWrittenLine(fm, text) + 2;
    // A text the window's width holds on one line stays on one line.
    const int onePiece = around + fm.horizontalAdvance(text) + 2;
    const int title = window->fontMetrics().horizontalAdvance(window->windowTitle()) + kTitleBarRoom;
    // A written line of more than about 120 characters is a paragraph, meant
    // to wrap: it does not stretch the box across the screen.
    const int paragraph = around + kParagraphChars * fm.averageCharWidth();
    // The window's frame, or its owner's while it has none yet, stays on the
    // screen too; with neither, a title bar's.
    const QWidget *framed = window->frameGeometry().size() == window->size() && window->parentWidget()
                                ? window->parentWidget()->window()
                                : window;
    const QRect available = window->screen()->availableGeometry();
    const int screen = available.width() - (framed->frameGeometry().width() - framed->width());
    const int titleBar = framed->frameGeometry().height() - framed->height();
    const int tallest =
        available.height() - (titleBar > 0 ? titleBar : window->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8);
    // A path stands whole on its line where the screen is wide enough for
    // it; one wider breaks as the words do.
    const int path = around + widestPath(fm, text) + 2;
    int width = std::max({own, onePiece <= own + 2 ? onePiece : 0, std::min(lines, paragraph),
                          path <= screen ? path : 0, title});
    width = std::min(width, screen);
    // The label is as wide as the window leaves it and as tall as its lines
    // are there: the window is laid out around it.
    int columnWidth = width - left - right;
    const auto height = [&] {
        layout->activate();
        return std::max(layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : 0,
                        layout->totalMinimumSize().height());
    };
    // In its room the label leaves the scroll bar its width; the room is as
    // tall as the lines, or as the screen leaves it.
    const auto fitRoom = [&] {
        const int inner = columnWidth - room->verticalScrollBar()->sizeHint().width() - 2 * room->frameWidth();
        label->setMinimumWidth(0);
        label->setFixedSize(inner, messageHeight(label, inner));
        room->setFixedWidth(columnWidth);
        // Set once: a room made taller for a moment would lose its place.
        const int rest = height() - room->height();
        room->setFixedHeight(std::max(std::min(label->height() + 2 * room->frameWidth(), tallest - rest),
                                      3 * fm.lineSpacing()));
    };
    if (room) {
        fitRoom();
    } else {
        label->setMinimumWidth(columnWidth);
        label->setFixedHeight(messageHeight(label, columnWidth));
        if (height() > tallest) {
            // Taller than the screen: the text scrolls inside, the buttons
            // stay on the screen.
            room = new QScrollArea(window);
            room->setObjectName(QLatin1String(kScrollRoom));
            room->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            room->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            room->setWidgetResizable(false);
            room->setFocusPolicy(Qt::NoFocus);
            new PageKeys(window, room);
            delete layout->replaceWidget(label, room);
            room->setWidget(label);
            room->setFixedHeight(label->height());
            room->show();
            // The lines keep their width beside the scroll bar.
            const int bar = std::min(room->verticalScrollBar()->sizeHint().width() + 2 * room->frameWidth(),
                                     screen - width);
            width += bar;
            columnWidth += bar;
            fitRoom();
        }
    }
    window->setFixedSize(width, height());
}

} // namespace vx
