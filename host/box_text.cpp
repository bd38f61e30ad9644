#include "host/box_text.h"

#include <QStringList>

namespace dk {

namespace {

// Some lines of a box: the end of a path is its file name, its beginning the place.
constexpr qsizetype kLongestLine = 480;
// Wider than any line of DuneKite's own texts, narrower than a box on a small screen.
constexpr qsizetype kWidestRun = 64;

const QChar kWrapHere(0x200B); // zero width space: a place to wrap, shown as nothing
const QChar kEllipsis(0x2026);

// Never between the two halves of a surrogate pair.
qsizetype cutBefore(const QString& line, qsizetype at)
{
    return at > 0 && at < line.size() && line[at].isLowSurrogate() ? at - 1 : at;
}

QString elided(const QString& line)
{
    if (line.size() <= kLongestLine)
        return line;
    const qsizetype head = cutBefore(line, kLongestLine / 2);
    const qsizetype tail = cutBefore(line, line.size() - kLongestLine / 2);
    return line.left(head) + QLatin1Char(' ') + kEllipsis + QLatin1Char(' ') + line.mid(tail);
}

QString wrappable(const QString& line)
{
    if (line.size() <= kWidestRun)
        return line;
    QString shaped;
    qsizetype run = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (run >= kWidestRun && !c.isLowSurrogate()) {
            shaped += kWrapHere;
            run = 0;
        }
        shaped += c;
        ++run;
        if (c.isSpace()) {
            run = 0;
        } else if (c == QLatin1Char('/') || c == QLatin1Char('\\')) {
            shaped += kWrapHere;
            run = 0;
        }
    }
    return shaped;
}

} // namespace

QString boxText(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = wrappable(elided(line));
    return lines.join(QLatin1Char('\n'));
}

} // namespace dk
