#pragma once

#include <QAction>
#include <QSizeF>
#include <QString>

namespace quantelo {

// A window-toolbar item that shows a small picture in a low toolbar and a
// large one from a minimum height of 32 points on. Both pictures are named
// bundle images, drawn as templates (tinted as the toolbar's text).
class KXToolbarItem : public QAction {
    Q_OBJECT
public:
    explicit KXToolbarItem(const QString& itemIdentifier, QObject* parent = nullptr);

    const QString& itemIdentifier() const { return itemIdentifier_; }

    // The minimum size; setting it picks the picture: `littleImage` below a
    // height of 32, `bigImage` from 32 on (none when the name finds none).
    QSizeF minSize() const { return minSize_; }
    void setMinSize(const QSizeF& size);

    QString littleImage;
    QString bigImage;

private:
    QString itemIdentifier_;
    QSizeF minSize_;
};

} // namespace quantelo
