#include "demo/stand_in_window.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dk {

namespace {

// Names arrive as bytes; invalid sequences show as replacement characters, which is enough
// for a person to read.
QString text(const std::string& bytes)
{
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString baseName(const std::vector<std::string>& argv)
{
    // The directory is dropped, so "/tmp/demo/sv.exe" gives "sv.exe"; an empty argument list gives
    // an empty name.
    return argv.empty() ? QString() : QFileInfo(text(argv.front())).fileName();
}

} // namespace

QString StandInWindow::toolDescription(const QString& programName)
{
    // Lower case makes "SV.EXE" match as well.
    const QString name = programName.toLower();
    if (name == QLatin1String("sv.exe"))
        return tr("Zembrot's sprite viewer");
    if (name == QLatin1String("bgmapper.exe"))
        return tr("Zembrot's background mapper");
    if (name == QLatin1String("tmv.exe"))
        return tr("Zembrot's tile viewer");
    return tr("one of Zembrot's tools");
}

QStringList StandInWindow::argumentLines(const std::vector<std::string>& argv)
{
    QStringList lines;
    lines << tr("started as: %1").arg(argv.empty() ? QString() : text(argv.front()));
    // The number goes in first and the argument last, so a "%1" inside the argument's own text is
    // never taken for a placeholder.
    for (std::size_t i = 1; i < argv.size(); ++i)
        lines << tr("argument %1: %2").arg(i).arg(text(argv[i]));
    // The first element is the program itself, so a size of 1 already means no arguments.
    if (argv.size() < 2)
        lines << tr("no arguments");
    return lines;
}

StandInWindow::StandInWindow(const std::vector<std::string>& argv, const std::string& directory,
                             QWidget* parent)
    : QWidget(parent), m_notice(new QLabel(this)), m_arguments(new QPlainTextEdit(this)),
      m_directory(new QLabel(this))
{
    const QString name = baseName(argv);
    setWindowTitle(tr("%1 - DuneKite demo stand-in").arg(name));

    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setWordWrap(true);
    // Both values go in with one arg() call: chained calls would replace a "%2" that came in with
    // the first value.
    m_notice->setText(tr("This is a stand-in, not %1. DuneKite's demo starts it as %2 to show "
                         "exactly what the real tool would be given; it does nothing else.")
                          .arg(toolDescription(name), name));

    m_arguments->setObjectName(QStringLiteral("arguments"));
    m_arguments->setReadOnly(true);
    // A long argument scrolls sideways instead of breaking, so a wrapped piece cannot pass for
    // another argument.
    m_arguments->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_arguments->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_arguments->setPlainText(argumentLines(argv).join(QLatin1Char('\n')));

    m_directory->setObjectName(QStringLiteral("directory"));
    m_directory->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_directory->setText(tr("working directory: %1").arg(text(directory)));

    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("close"));
    // By default Qt ends the event loop when the last window closes, so this button also ends the
    // program.
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_notice);
    // The stretch of 1 gives the list the spare height when the window grows.
    layout->addWidget(m_arguments, 1);
    layout->addWidget(m_directory);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(560, 300);
}

} // namespace dk
