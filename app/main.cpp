#include "main_window.h"
#include "qt_host.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("DuneKite"));

    dk::QtHost host;
    dk::MainWindow window(host);
    window.load();
    window.show();
    return app.exec();
}
