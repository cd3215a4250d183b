#include "shell/Application.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quantelo"));
    QApplication::setOrganizationName(QStringLiteral("Quantelo"));
    return quantelo::runApplication();
}
