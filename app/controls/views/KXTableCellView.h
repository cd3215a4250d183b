#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace quantelo {

class InstrumentTypeSignTextField;

// The base cell of several lists: an optional instrument-type sign and an
// image that follows the colour theme (selectedImage in the dark theme,
// image in the light one), shown in the cell's image view when it has one.
// Main thread only.
class KXTableCellView : public QWidget {
    Q_OBJECT
public:
    // The row's look behind the cell.
    enum class BackgroundStyle { normal, emphasized };

    explicit KXTableCellView(QWidget* parent = nullptr);

    QPointer<InstrumentTypeSignTextField> instrTypeSign;
    QImage selectedImage;
    QImage image;
    // The cell's image view; none until the owner gives one.
    QPointer<QLabel> imageView;

    BackgroundStyle backgroundStyle() const { return backgroundStyle_; }
    // Stores the style, then shows the theme's image.
    virtual void setBackgroundStyle(BackgroundStyle style);

private:
    void showThemeImage();

    BackgroundStyle backgroundStyle_ = BackgroundStyle::normal;
    // The image last put into the image view and the picture made of it.
    qint64 shownImageKey_ = 0;
    qint64 shownPixmapKey_ = 0;
};

} // namespace quantelo
