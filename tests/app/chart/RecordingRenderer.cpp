/*
 * Logs each call handled here before acting on it, so the shared log keeps the order of calls
 * across the renderers writing to it. The takes set then decides the answers: whether an operation
 * is claimed, and whether a cursor or menu is offered. Drawing does not consult it.
 */
#include "RecordingRenderer.h"

#include "chart/core/ChartWindow.h"

#include <QMenu>
#include <QPainter>

namespace quantelo::test {

RecordingRenderer::RecordingRenderer(std::string name, std::shared_ptr<CallLog> log,
                                     std::set<std::string> takes)
    : name(std::move(name)), log(std::move(log)), takes(std::move(takes)) {}

bool RecordingRenderer::record(const char* operation) {
    log->push_back(name + "." + operation);
    return takes.count(operation) > 0;
}

void RecordingRenderer::draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase&,
                             ChartRendererDrawingAdvancedParams*) {
    log->push_back(name + ".draw");
    // The renderer's own rectangle wins; the client area, inset by 8 on each side, stands in when
    // that is empty. Without a window the area then stays empty.
    QRectF area = rectangle;
    if (area.isEmpty() && window != nullptr) {
        area = window->clientRectangle().adjusted(8, 8, -8, -8);
    }
    // Comes before the return for an empty area, so the label reaches the pane even when nothing
    // is painted.
    if (label && window != nullptr) {
        window->mainDrawPointers.push_back(*label);
    }
    if (area.isEmpty()) {
        return;
    }
    if (fill.isValid()) {
        painter.fillRect(area, fill);
    }
    if (line) {
        // A lineAt of 0 is the top edge and 1 the bottom: top 10, height 40 and 0.5 give y = 30.
        const double y = area.top() + area.height() * lineAt;
        painter.setPen(line->qPen());
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
}

void RecordingRenderer::processMouseEnter(ChartMouseEvent&) { log->push_back(name + ".enter"); }

void RecordingRenderer::processMouseExit(ChartMouseEvent&) { log->push_back(name + ".exit"); }

std::optional<QCursor> RecordingRenderer::getCursor(ChartMouseEvent&) {
    log->push_back(name + ".cursor");
    if (takes.count("cursor") > 0) {
        return QCursor(Qt::CrossCursor);
    }
    return std::nullopt;
}

std::unique_ptr<QMenu> RecordingRenderer::fillContextMenu(ChartMouseEvent&) {
    log->push_back(name + ".menu");
    if (takes.count("menu") > 0) {
        auto menu = std::make_unique<QMenu>();
        menu->setTitle(QString::fromStdString(name));
        return menu;
    }
    return nullptr;
}

} // namespace quantelo::test
