#pragma once

#include "controls/WeakDelegate.h"
#include "controls/views/CustomMenuItemDelegate.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class QToolButton;
class QWidgetAction;

namespace quantelo {

// The view of a menu entry (the default widget of a QWidgetAction): a check
// mark, the title and, while the pointer is over the entry, one or two small
// action buttons. A click on the title or the check mark chooses the entry; the
// buttons act on it; everything reaches the delegate. The entry keeps the width
// its title gave it at construction. Main thread only.
class CustomMenuItem : public QWidget {
    Q_OBJECT
public:
    // Builds the entry for the title; the only way to make one.
    explicit CustomMenuItem(const QString& title, QWidget* parent = nullptr);
    ~CustomMenuItem() override;

    // The top-level view, filling the entry, and its four buttons.
    QPointer<QWidget> view;
    QPointer<QToolButton> checkmarkButton;
    QPointer<QToolButton> labelButton;
    QPointer<QToolButton> actionButton;
    QPointer<QToolButton> secondaryActionButton;

    // The title colour while hovered (and the action buttons' title colour).
    QColor highlightedTextColor = Qt::white;
    bool useSecondaryButton = false;
    bool useButton = true;
    // Set by the owner with the check-mark image of the current entry; the
    // entry does not read it.
    bool isSelected = false;
    // The background while hovered.
    QColor blueColor;

    void setDelegate(QObject* delegate) { delegate_.reset(delegate); }
    CustomMenuItemDelegate* delegate() const { return delegate_.get(); }

    // The check mark's image by its bundle name ("checkmark", "linkNone", ...);
    // an empty name shows no image.
    void setCheckmarkImage(const QString& name);
    const QString& checkmarkImage() const { return checkmarkImage_; }

    // The look goes back to normal unless the enclosing menu entry is the
    // menu's active one; resetView always.
    void refresh();
    void resetView();
    // Whether the entry shows its hovered look.
    bool isHovered() const { return hovered_; }

    // The actions of the title, the check mark and the two buttons.
    void selectedAction();
    void clickOnCheckmark();
    void closeAction();
    void secondaryButtonAction();

    // The pointer enters and leaves the entry.
    void mouseEntered();
    void mouseExited();

    // The menu action that shows this entry, when it is in a menu.
    QWidgetAction* enclosingMenuItem() const;

    // The size the title gave the entry at construction.
    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void loadLayout();
    void setLabelColor(const QColor& color);
    void setBackground(const QColor& color);

    WeakDelegate<CustomMenuItemDelegate> delegate_;
    QString checkmarkImage_;
    QSize itemSize_;
    bool hovered_ = false;
};

} // namespace quantelo
