#pragma once

#include "controls/WeakDelegate.h"

#include <QAbstractButton>
#include <QFont>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

namespace quantelo {

class HyperlinkButton;

// Told of a click on a link.
class HyperlinkButtonDelegate {
public:
    virtual ~HyperlinkButtonDelegate() = default;
    virtual void hyperlinkButtonClicked(HyperlinkButton& button) = 0;
};

// A text link drawn by the view itself: the title centred in the link
// colour, underlined while the mouse is over the text, with the pointing
// hand there. Only the text is sensitive: a release counts while the mouse
// is over it. A title never built (updateTitle) draws nothing and never
// becomes hovered. An identifier tells the owner which link was clicked.
// Main thread only.
class HyperlinkButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit HyperlinkButton(QWidget* parent = nullptr);

    // The title as drawn normally and while hovered.
    struct AttributedTitle {
        QString text;
        QFont font;
        QColor color;
        bool underlined = false;
    };

    QString titleString;
    std::optional<AttributedTitle> attributedTitleString;
    std::optional<AttributedTitle> attributedHoveredString;
    QRect textRect;
    bool isHovered = false;
    // The frame textRect was last computed for.
    QRect lastRect;

    // Sets titleString and builds the titles.
    void setTitle(const QString& title);
    QString title() const { return titleString; }

    const QString& identifier() const { return identifier_; }
    void setIdentifier(const QString& identifier);

    // `delegate` must implement HyperlinkButtonDelegate; nullptr unsets it.
    void setHyperlinkDelegate(QObject* delegate) { delegate_.reset(delegate); }
    // Runs with the clicked link, after the delegate.
    std::function<void(HyperlinkButton&)> onClick;

    // Builds both titles from titleString and places the text.
    void updateTitle();
    // Centres the text in the bounds, only when the frame changed.
    void updateTextRect();

    void mouseEntered();
    void mouseExited();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void notifyClicked();

    QString identifier_;
    WeakDelegate<HyperlinkButtonDelegate> delegate_;
};

} // namespace quantelo
