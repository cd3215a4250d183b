#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QPushButton;

namespace quantelo {

class AggregationSelectorPopUpViewController;
class GroupDynProperty;
class PropertyTabViewController;

// The owner of an aggregation pop-up, told after Apply copied the edited
// values into its aggregation. Held weakly (a QObject that is one).
class AggregationSelectorPopUpViewControllerDelegate {
public:
    virtual ~AggregationSelectorPopUpViewControllerDelegate() = default;
    virtual void aggregationApplied(AggregationSelectorPopUpViewController& popUp) = 0;
};

// The pop-up of the time-frame selector's settings button: the chart
// panel's bar aggregation as a page of settings over an edited copy, and an
// Apply button that copies the copy's values into the panel's aggregation.
// Closed any other way it leaves that aggregation as it was. It always shows
// the light palette. Main thread only.
class AggregationSelectorPopUpViewController : public QWidget {
    Q_OBJECT
public:
    // What the pop-up edits: an aggregation as its settings group, how a copy
    // of it is made and how the copy's values go back into it.
    struct Aggregation {
        std::shared_ptr<GroupDynProperty> base;
        std::function<std::shared_ptr<GroupDynProperty>(const GroupDynProperty&)> makeCopy;
        // Into the first from the second: the type first (the first rebuilds
        // its settings when it changes), then the values.
        std::function<void(GroupDynProperty&, const GroupDynProperty&)> copyFrom;
    };

    // A pop-up over a copy of the aggregation; `delegate` (a QObject that is
    // a delegate) is held weakly.
    static AggregationSelectorPopUpViewController*
    makeWithAggregation(Aggregation aggregation, QObject* delegate, QWidget* parent = nullptr);

    // Copies the edited values into the base, tells the delegate and closes.
    void apply();

    const std::shared_ptr<GroupDynProperty>& baseChartAggregation() const { return aggregation_.base; }
    const std::shared_ptr<GroupDynProperty>& newChartAggregation() const { return edited_; }
    QWidget* contentView() const { return contentView_; }
    QPushButton* btnApply() const { return btnApply_; }
    PropertyTabViewController* propertyEditor() const { return editor_; }
    // The edited copy shows other editors: its rows are laid out again once
    // the current event is done (the editor that changed may still be in its
    // handler), and the pop-up takes their size.
    void shownEditorsChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    AggregationSelectorPopUpViewController(Aggregation aggregation, QObject* delegate, QWidget* parent);
    void setUpControls();
    void buildPropertyEditor();
    void applyAppearance();

    Aggregation aggregation_;
    std::shared_ptr<GroupDynProperty> edited_;
    QPointer<QObject> delegate_;
    QWidget* contentView_ = nullptr;
    QPushButton* btnApply_ = nullptr;
    PropertyTabViewController* editor_ = nullptr;
    bool relayoutPending_ = false;
};

} // namespace quantelo
