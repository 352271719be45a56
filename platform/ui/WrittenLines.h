#pragma once

// How a message reads in a window: the message boxes, the warnings that
// carry line breaks in their text, and Tolvane's message line.

#include <QStringList>

class QFont;
class QLabel;
class QWidget;

namespace vx {

// Widens window, which shows label's text, so that each written line of a
// text that holds line breaks (CR LF, LF or CR) stands on one line (a line
// of more than about 120 characters, a paragraph, still wraps), each path
// (below) stands whole on its line where the screen is wide enough, and the
// window's title reads whole in a title bar; never wider than the screen the
// window is on. A text without a line break wraps as before. The window's
// height is what the lines take at its new width, never more than its screen
// holds: a text taller than that scrolls inside (the label moves into a
// scroll area in its place), the rest of the window on the screen. It keeps a
// fixed size. The label stands at the right margin of window's layout.
// The label shows its text as showAsMessage lays it out.
void fitWrittenLines(QWidget *window, QLabel *label);

// Makes label (a frameless one) show its text as a message: its written
// line breaks kept, each line wrapped between words at the label's width,
// each file path (a word that holds a "/") kept whole on its line where a
// line holds it, and a word wider than the line broken inside itself. The
// label's text stays the message as written: selected and copied, or read
// out, it holds nothing the layout added (copied, its lines end with LF). A
// label that lets its text be selected with the mouse still does (and Ctrl+A,
// Ctrl+C, its context menu).
void showAsMessage(QLabel *label);

// The lines text reads in, in font at width, laid out as above; each without
// the blanks at its ends.
[[nodiscard]] QStringList messageLines(const QFont &font, const QString &text, int width);
// The height label needs to show its text whole at a width of width.
[[nodiscard]] int messageHeight(const QLabel *label, int width);

} // namespace vx
