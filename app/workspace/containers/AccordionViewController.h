#pragma once

// A container used inside a panel: sections stacked top to bottom, each a
// header above its content. A header click collapses or expands its section;
// expanded sections share the height by weight, and the user drags the
// dividers between them (a divider dragged more than 80 points into a
// collapsed neighbour opens it). The accordion writes its frame and its
// sections' frames, weights and collapsed flags into the host's saved state
// and is restored from it. Main thread only.

#include "workspace/containers/AccordionDelegate.h"

#include <nlohmann/json.hpp>

#include <QRectF>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class AccordeonItemViewController;
class AccordeonSplitView;

class AccordionViewController : public QWidget, public AccordionDelegate {
public:
    // The host's key for the accordion's nested object.
    static constexpr const char* key = "accordionViewController";

    explicit AccordionViewController(QWidget* parent = nullptr);
    ~AccordionViewController() override;

    // An accordion read from its saved object; none with `error` set when a
    // value the object must hold is missing or malformed.
    static std::unique_ptr<AccordionViewController> restore(const nlohmann::json& saved, std::string& error,
                                                            QWidget* parent = nullptr);
    nlohmann::json toJson() const;

    bool didFirstResize = false;
    bool isCollapsing = false;
    std::vector<AccordeonItemViewController*> accordionItems;
    std::optional<std::vector<double>> accordionWeights;
    std::optional<std::vector<bool>> accordionVisibility;
    std::optional<std::vector<QRectF>> accordionFrames;
    double collapsedLength = 80;
    QRectF accordionFrame;

    AccordeonSplitView* splitView() const { return splitView_; }

    // Appends a section; the saved weight and collapsed flag of its place,
    // when restored with both, take the place of the weight given.
    AccordeonItemViewController* addItem(const QString& title, QWidget* content, double weight);
    void setCollapsed(AccordeonItemViewController& item, bool collapsed, bool resize) override;
    // Places the dividers by weight; the last section takes the rest.
    void distributeHeights();
    // Divider `index` proposed at `position` while dragged: opens a collapsed
    // neighbour the drag reaches 80 points into; the position is kept.
    double constrainSplitPosition(double position, int index);
    // The weights follow the heights the user gave the expanded sections.
    void updateWeights();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reopenByDrag(AccordeonItemViewController& item);

    AccordeonSplitView* splitView_;
};

} // namespace quantelo
