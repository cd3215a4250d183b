#pragma once

#include <QTableWidget>

namespace quantelo {

// The table inside a PropertyTable: two columns of cell widgets, no header,
// one selected row at most. The editors in its rows take clicks and keys at
// once.
class PropertyTableView : public QTableWidget {
public:
    explicit PropertyTableView(QWidget* parent = nullptr);
};

} // namespace quantelo
