#pragma once

// A renderer that writes every call it gets into a shared log as
// "<name>.<operation>", takes the mouse operations it is told to, offers a
// cursor or a menu when told to, and draws a filled block with one pen line
// in its pane's client area (or in its own rectangle when it has one).

#include "chart/core/DrawPointer.h"
#include "chart/renderers/ChartBaseRenderer.h"
#include "theme/Pen.h"

#include <QColor>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quantelo::test {

using CallLog = std::vector<std::string>;

class RecordingRenderer : public ChartBaseRenderer {
public:
    RecordingRenderer(std::string name, std::shared_ptr<CallLog> log, std::set<std::string> takes = {});

    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;
    bool processMouseDown(ChartMouseEvent&) override { return record("down"); }
    bool processScrollWheel(ChartMouseEvent&) override { return record("wheel"); }
    bool processMouseUp(ChartMouseEvent&) override { return record("up"); }
    bool processMouseMove(ChartMouseEvent&) override { return record("move"); }
    bool processMouseDragged(ChartMouseEvent&) override { return record("drag"); }
    bool processRightMouseDragged(ChartMouseEvent&) override { return record("rightDrag"); }
    bool processDoubleClick(ChartMouseEvent&) override { return record("double"); }
    void processMouseEnter(ChartMouseEvent& event) override;
    void processMouseExit(ChartMouseEvent& event) override;
    std::optional<QCursor> getCursor(ChartMouseEvent& event) override;
    std::unique_ptr<QMenu> fillContextMenu(ChartMouseEvent& event) override;
    std::optional<QString> getTooltip(ChartMouseEvent&) override { return tooltip; }

    std::string name;
    std::shared_ptr<CallLog> log;
    std::set<std::string> takes;
    // Filled block and line of its drawing (none while invalid), the line at
    // this fraction of the block's height.
    QColor fill;
    std::optional<Pen> line;
    double lineAt = 0.5;
    // A price label it leaves in its pane while it draws.
    std::optional<DrawPointer> label;
    // The tooltip it offers, not logged.
    std::optional<QString> tooltip;

private:
    bool record(const char* operation);
};

} // namespace quantelo::test
