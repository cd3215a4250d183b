#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

namespace quantelo {

// A tile of the panel menu: an icon above a title, both white, both in the
// accent colour while the pointer is over the tile. Main thread only.
class MenuCellView : public QWidget {
    Q_OBJECT
public:
    explicit MenuCellView(QWidget* parent = nullptr);

    QPointer<QLabel> itemImageView;
    QPointer<QLabel> itemTitle;

    // The icon and the title in `lightBlueColor`.
    virtual void highlight();
    // The icon and the title in white.
    virtual void unhighlight();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void showIn(const QColor& color);
};

} // namespace quantelo
