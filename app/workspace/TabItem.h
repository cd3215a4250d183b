#pragma once

// The tab that shows a panel in a tab strip. Its least form: the label the
// panel names it by. The strip's drawing and layout come with the tab strip;
// until then rebuildLabel() keeps the text and draws nothing.

#include <QObject>
#include <QString>

namespace quantelo {

class TabItem : public QObject {
public:
    explicit TabItem(QObject* parent = nullptr) : QObject(parent) {}

    // The panel's name as the tab shows it.
    QString labelString;

    // Recomputes the shown title from labelString and marks the tab for
    // redrawing. Counts the calls; draws nothing yet.
    void rebuildLabel();
    int rebuildCount() const { return rebuildCount_; }

private:
    int rebuildCount_ = 0;
};

} // namespace quantelo
