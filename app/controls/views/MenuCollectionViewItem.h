#pragma once

#include "controls/views/MenuCellView.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace quantelo {

// The collection item of one tile: it keeps the icon and the title and shows
// them on its view when the view is a tile (white icon); any other view keeps
// nothing shown. Main thread only.
class MenuCollectionViewItem : public QObject {
    Q_OBJECT
public:
    // The identifier the panel menu makes its items under.
    static constexpr const char* identifier = "MenuCollectionViewItemKey";

    explicit MenuCollectionViewItem(QObject* parent = nullptr);

    // The item's view; a MenuCellView is also menuCellView.
    void setView(QWidget* view);
    QWidget* view() const { return view_; }
    MenuCellView* menuCellView() const { return qobject_cast<MenuCellView*>(view_.data()); }

    // Once the view is there: clear background, the values shown again.
    void viewDidLoad();

    const std::optional<QImage>& imageValue() const { return imageValue_; }
    void setImageValue(std::optional<QImage> image);
    const std::optional<QString>& titleValue() const { return titleValue_; }
    void setTitleValue(std::optional<QString> title);

private:
    void applyImage();
    void applyTitle();

    QPointer<QWidget> view_;
    std::optional<QImage> imageValue_;
    std::optional<QString> titleValue_;
};

} // namespace quantelo
