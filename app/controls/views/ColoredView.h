#pragma once

#include <QColor>
#include <QWidget>

namespace quantelo {

// The plain background view of the terminal: a solid fill and, when asked, a
// one-pixel border inside its bounds. It starts in the palette's
// tableBackgroundColor with its borderColor ready and no border; each setter
// shows at once. It does not follow the theme: owners assign new colours.
// The properties are settable by name. Main thread only.
class ColoredView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(bool isBordered READ isBordered WRITE setIsBordered)
    Q_PROPERTY(QColor borderedColor READ borderedColor WRITE setBorderedColor)
public:
    explicit ColoredView(QWidget* parent = nullptr);

    const QColor& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);
    bool isBordered() const { return isBordered_; }
    void setIsBordered(bool bordered);
    const QColor& borderedColor() const { return borderedColor_; }
    void setBorderedColor(const QColor& color);

    // The width of the border drawn now: 1 with a border, else 0.
    int borderWidth() const { return isBordered_ ? 1 : 0; }

    // Whether the view paints every pixel of its bounds opaquely.
    virtual bool isOpaque() const { return false; }
    // Whether its fill paints every pixel of its bounds in an opaque colour:
    // square corners and a colour without transparency (a border is drawn
    // over the fill).
    bool fillsSolid() const { return backgroundColor_.alpha() == 255 && cornerRadiusForPainting() <= 0; }
    // On: the view tells Qt it paints all its pixels whenever its fill is
    // solid, so that what lies under it is not painted. Off until set.
    void setOpaqueWhenSolid(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The outline the fill takes; a rectangle here.
    virtual double cornerRadiusForPainting() const { return 0; }
    // Colours nobody set follow a switch of the theme.
    void changeEvent(QEvent* event) override;
    // Tells Qt whether the view paints all its pixels, after a change of
    // its fill (see setOpaqueWhenSolid).
    void followFill();

private:
    QColor backgroundColor_;
    bool isBordered_ = false;
    QColor borderedColor_;
    // Whether an owner set the colours; until then they are the theme's.
    bool ownBackground_ = false;
    bool ownBorder_ = false;
    bool opaqueWhenSolid_ = false;
};

// A ColoredView that tells Qt it paints all its pixels.
class OpaqueColoredView : public ColoredView {
    Q_OBJECT
public:
    explicit OpaqueColoredView(QWidget* parent = nullptr);
    bool isOpaque() const override { return true; }
};

// A ColoredView with rounded corners (radius 0, square, until set).
class RoundedColoredView : public ColoredView {
    Q_OBJECT
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
public:
    explicit RoundedColoredView(QWidget* parent = nullptr);

    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);

protected:
    double cornerRadiusForPainting() const override { return cornerRadius_; }

private:
    double cornerRadius_ = 0;
};

} // namespace quantelo
