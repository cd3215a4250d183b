#pragma once

#include <QHeaderView>

namespace quantelo {

// The diagrams' column header: a flat fill of the accordion's colour and the
// title centred, in the diagrams' font and title colour; no bezel.
class AggressorDiagramHeaderView : public QHeaderView {
public:
    explicit AggressorDiagramHeaderView(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

} // namespace quantelo
