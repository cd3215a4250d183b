#pragma once

#include <QWidget>

class QLabel;

namespace quantelo {

// The picture that follows the pointer while a row of the tool bar panel's
// table is dragged: a header over a content line, filled by the panel.
class ToolbarDraggingView : public QWidget {
    Q_OBJECT
public:
    explicit ToolbarDraggingView(QWidget* parent = nullptr);

    QLabel* header() const { return header_; }
    QLabel* content() const { return content_; }

private:
    QLabel* header_ = nullptr;
    QLabel* content_ = nullptr;
};

} // namespace quantelo
