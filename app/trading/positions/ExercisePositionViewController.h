#pragma once

#include "trading/positions/CommonPositionOperationViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPushButton;

namespace quantelo {

// The dialog in which the user exercises an option position: the position's
// information block over two buttons, Exercise and Cancel, and no order form.
// While shown, each "PROFITS_UPDATED" refreshes the current price and asks the
// library's exercise check: a refusal disables Exercise with the reason as
// its tool tip (kept while it stays disabled), a pass enables it. Exercise
// hands the position to the stores once (an exercise, or the cancelling of
// one when the position began waiting meanwhile) and closes; Cancel only
// closes. While the session is not live a banner says why and Exercise is
// disabled. Main thread.
class ExercisePositionViewController : public CommonPositionOperationViewController {
    Q_OBJECT
public:
    QUANTELO_PROPERTY_HOLDER(ExercisePositionViewController)

    static constexpr const char* kNibName = "ExercisePositionViewController";

    ExercisePositionViewController(const PanelContext& context, std::shared_ptr<const Position> position,
                                   std::shared_ptr<MarketOperationsBuilder> builder,
                                   PositionDialogServices services, QWidget* parent = nullptr);
    ~ExercisePositionViewController() override;

    QPushButton* cancelBtn = nullptr;
    QPushButton* exerciseBtn = nullptr;

    void exerciseAction();
    void cancelAction();
    void profitsUpdate() override;
    void updateExerciseButton();

protected:
    void viewDidLoad() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Not live, Exercise is disabled with the reason as its tool tip; live
    // again, it follows the check.
    void notLiveChanged(bool notLive) override;

private:
    // Not live, why; else the library's exercise check of the position (or
    // the services' own).
    std::optional<std::string> exerciseRefusal() const;
    std::vector<ObserverRegistration> observers_;
    bool sent_ = false;
};

} // namespace quantelo
