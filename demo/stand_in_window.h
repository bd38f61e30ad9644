#pragma once

#include <QWidget>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;

namespace dk {

// The window of a demo stand-in for one of Zembrot's tools: it says plainly that it is a
// stand-in and shows the name it was started as and each argument it received, one a line.
class StandInWindow : public QWidget
{
    Q_OBJECT

public:
    StandInWindow(const std::vector<std::string>& argv, const std::string& directory,
                  QWidget* parent = nullptr);

    // "sv.exe" is the sprite viewer, and so on; other names get a general description.
    static QString toolDescription(const QString& programName);

    // The lines of the argument list: "started as: <argv[0]>", then "argument <n>: <argv[n]>"
    // for each argument, or "no arguments".
    static QStringList argumentLines(const std::vector<std::string>& argv);

private:
    QLabel* m_notice;
    QPlainTextEdit* m_arguments;
    QLabel* m_directory;
};

} // namespace dk
