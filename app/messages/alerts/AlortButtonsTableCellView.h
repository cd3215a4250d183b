#pragma once

#include "controls/WeakDelegate.h"
#include "trading/AlortModel.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <optional>

namespace quantelo {

class ButtonHovered;

// One row of the alerts panel: the alert it shows.
struct AlortsRowItem {
    std::shared_ptr<const AlortModel> alort;
};

// What a press on a row's buttons asks for.
class AlortButtonsTableCellViewDelegate {
public:
    virtual ~AlortButtonsTableCellViewDelegate() = default;
    virtual void didPressPlay(const AlortsRowItem& row) = 0;
    virtual void didPressEdit(const AlortsRowItem& row) = 0;
    virtual void didPressClose(const AlortsRowItem& row) = 0;
};

// The last cell of an alerts panel row: start or stop, edit and cancel the
// row's alert. It only shows the buttons and reports the presses; a press
// before the cell shows a row does nothing. Main thread only.
class AlortButtonsTableCellView : public QWidget {
    Q_OBJECT
public:
    explicit AlortButtonsTableCellView(QWidget* parent = nullptr);

    ButtonHovered* playBtn = nullptr;
    ButtonHovered* editBtn = nullptr;
    ButtonHovered* closeBtn = nullptr;
    QImage playImage;
    QImage stopImage;
    QImage editImage;
    QImage closeImage;

    // A QObject implementing AlortButtonsTableCellViewDelegate.
    void setDelegate(QObject* delegate) { delegate_.reset(delegate); }
    // Shows the row: the stop image while its alert is active, else play;
    // the buttons without their hover look.
    void configure(const AlortsRowItem& row);
    const std::optional<AlortsRowItem>& alortItem() const { return alortItem_; }

    void playAction();
    void editAction();
    void closeAction();
    // The theme's colours again.
    void applyColors();

private:
    WeakDelegate<AlortButtonsTableCellViewDelegate> delegate_;
    std::optional<AlortsRowItem> alortItem_;
};

} // namespace quantelo
