#include "app/Application.h"

#include <QApplication>

namespace trevalia {

int runApplication(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trevalia"));
    return 0;
}

} // namespace trevalia
