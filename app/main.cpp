#include "controls/web/ScriptedViewsModule.h"
#include "platform/FileSizeSignal.h"
#include "platform/SessionBus.h"
#include "shell/Application.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Before anything is written (the font cache Qt fills at its start among
    // them): a write past a file-size limit fails and is told, it does not
    // end the run.
    quantelo::keepFileSizeLimitFromEndingTheRun();
    // Before Qt or the secret store reach for D-Bus: nothing the terminal
    // starts may outlive it.
    quantelo::keepSessionBusFromAutolaunching();
    // The web engine shares its drawing contexts with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quantelo"));
    QApplication::setOrganizationName(QStringLiteral("Quantelo"));
    quantelo::ApplicationParts parts;
    // The web engine loads with the first broker page, not at the start.
    parts.scriptedHtmlViews = quantelo::scriptedViewsFromModule(QCoreApplication::applicationDirPath() + '/' +
                                                                quantelo::kScriptedViewsModuleName);
    return quantelo::runApplication(std::move(parts));
}
