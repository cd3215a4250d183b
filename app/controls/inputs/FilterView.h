#pragma once

#include "controls/WeakDelegate.h"
#include "controls/inputs/KXTextEdit.h"

#include <QColor>
#include <QWidget>

class QLabel;
class QToolButton;

namespace quantelo {

class FilterView;

// What a find bar tells its owner: the down arrow was released in it, it was
// closed, the user stepped to the match of the number (from 1).
class FilterViewDelegate {
public:
    virtual ~FilterViewDelegate() = default;
    virtual void filterDownArrowPressed(FilterView& /*view*/) {}
    virtual void filterClosed(FilterView& /*view*/) {}
    virtual void filterSelectResult(FilterView& /*view*/, int /*result*/) {}
};

// The find bar of tables and lookup lists: a rounded search field, the
// current match and the number of matches ("3/12"), buttons for the previous
// and next match and a close button. The owner filters its rows itself, then
// sets `showResult` and `filteredRowsCount` and runs updateResultLabel; the
// buttons step `resultNum` and ask the owner for that match. Main thread only.
class FilterView : public QWidget, public FocusDetectingTextEditDelegate {
    Q_OBJECT

public:
    explicit FilterView(QWidget* parent = nullptr);

    // The search field and the result label, and the box of the three buttons.
    QWidget* mainView() const { return mainView_; }
    KXTextEdit* searchField() const { return searchField_; }
    QLabel* resultField() const { return resultField_; }
    QWidget* buttonsView() const { return buttonsView_; }
    QToolButton* upButton() const { return upButton_; }
    QToolButton* downButton() const { return downButton_; }
    QToolButton* closeButton() const { return closeButton_; }

    // The delegate must be a QObject; it is held weakly.
    void setDelegate(QObject* delegate) { delegate_.reset(delegate); }
    FilterViewDelegate* delegate() const { return delegate_.get(); }

    // The frame colours without and with the search field's focus.
    QColor borderDefaultColor;
    QColor borderSelectedColor;
    // The frame colour in force.
    const QColor& borderColor() const { return borderColor_; }

    // The number of matching rows, the current match (from 1; 0 until the
    // first step) and whether there are results to step through.
    int filteredRowsCount = 0;
    int resultNum = 0;
    bool showResult = false;

    // "resultNum/filteredRowsCount" while `showResult`, else the empty text.
    void updateResultLabel();
    // The buttons: the previous match, the next match, closing the bar.
    void previousResult();
    void nextResult();
    void close();

    void textEditDidGainFocus(KXTextEdit& edit) override;
    void textEditDidLoseFocus(KXTextEdit& edit) override;

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void configure();
    // The field's and the buttons' background, the theme's.
    void applyBackground();
    void setBorderColor(const QColor& color);
    // The frame of one of the two views, in the border colour.
    void paintFrame(QWidget& view, double radius) const;
    void selectResult();

    QWidget* mainView_ = nullptr;
    KXTextEdit* searchField_ = nullptr;
    QLabel* resultField_ = nullptr;
    QWidget* buttonsView_ = nullptr;
    QToolButton* upButton_ = nullptr;
    QToolButton* downButton_ = nullptr;
    QToolButton* closeButton_ = nullptr;
    QColor borderColor_;
    WeakDelegate<FilterViewDelegate> delegate_;
};

} // namespace quantelo
