#pragma once

#include "platform/NotificationCenter.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;

namespace quantelo {

// Where a popover sits beside its anchor.
enum class PopoverEdge { minX, minY, maxX, maxY };

// A small explanatory popover: a frameless tool-tip window holding a text,
// shown beside a view, that ignores the mouse and takes its colours from the
// colour theme. The text is laid out at most maxWidth points wide (wrapping
// onto more lines) and its field is 10 points wider than the text. A press
// anywhere, Escape, the terminal losing the keys, or the anchor's window
// moving, hiding or going closes a shown popover. Main thread only.
class InfoPopoverViewController : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxWidth = 200;

    explicit InfoPopoverViewController(const QString& text);

    const QString& text() const { return text_; }
    // Shows the text; its accessible name is "info_tooltip".
    QLabel* textField() const { return textField_; }

    // A popover with the text beside the view's rectangle (its bounds when
    // empty) at the edge; shown only while the view is in a shown window, and
    // answered either way. The caller owns it.
    static InfoPopoverViewController* showPopover(QWidget& view, QRect rect, const QString& text,
                                                  PopoverEdge edge);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void viewDidLoad();
    // Hides it and stops watching.
    void dismiss();
    void applyColors();

    QString text_;
    QLabel* textField_ = nullptr;
    // The window whose presses close the popover while it is shown.
    QPointer<QWidget> anchorWindow_;
    ObserverRegistration themeObserver_;
};

} // namespace quantelo
