#include "platform/SessionBus.h"
#include "shell/Application.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Before Qt or the secret store reach for D-Bus: nothing the terminal
    // starts may outlive it.
    quantelo::keepSessionBusFromAutolaunching();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quantelo"));
    QApplication::setOrganizationName(QStringLiteral("Quantelo"));
    return quantelo::runApplication();
}
