/*
 * Puts an Exercise and a Cancel button under the common position block and keeps Exercise in step
 * with whether the position can be exercised now. That question has one answer, exerciseRefusal,
 * which the load, the profits notice, the change of live state and the press itself go through.
 * The notice is observed only between showEvent and hideEvent. A press that passes the check marks
 * the dialog as sent, hands the position to the panel's order commands and dismisses.
 */
#include "trading/positions/ExercisePositionViewController.h"

#include "controls/buttons/ButtonToolTip.h"
#include "foundation/locale/LanguageSwitch.h"
#include "session/connection/SessionNotification.h"
#include "theme/Colors.h"
#include "trading/NotLiveBanner.h"
#include "trading/TradingContext.h"
#include "trading/Validator.h"
#include "workspace/PanelContext.h"
#include "workspace/panel/PanelOrderCommands.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace quantelo {

namespace {

QString exerciseText(const std::string& text) { return QString::fromStdString(text); }

} // namespace

ExercisePositionViewController::ExercisePositionViewController(
    const PanelContext& context, std::shared_ptr<const Position> position,
    std::shared_ptr<MarketOperationsBuilder> builder, PositionDialogServices services, QWidget* parent)
    : CommonPositionOperationViewController(context, std::move(position), kNibName, std::move(builder),
                                            std::move(services), parent) {
    identifierPanel = kNibName;
}

// The registered callback captures this, so the registrations go before the members and base parts
// it reads.
ExercisePositionViewController::~ExercisePositionViewController() { observers_.clear(); }

void ExercisePositionViewController::viewDidLoad() {
    CommonPositionOperationViewController::viewDidLoad();
    auto* buttons = new QWidget(mainStackView);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(20, 10, 20, 10);
    row->addStretch(1);
    cancelBtn = new QPushButton(buttons);
    cancelBtn->setObjectName(QStringLiteral("ExercisePositionCancelBtn"));
    exerciseBtn = new QPushButton(buttons);
    exerciseBtn->setObjectName(QStringLiteral("ExercisePositionExerciseBtn"));
    exerciseBtn->setDefault(true);
    row->addWidget(cancelBtn);
    row->addWidget(exerciseBtn);
    // The row joins the stack before its index is read. With three items already there it gets
    // index 3, and the banner put in at 3 moves it to 4.
    if (auto* layout = qobject_cast<QVBoxLayout*>(mainStackView->layout())) {
        layout->addWidget(buttons);
        // Above the buttons: the form's rows are not shown here.
        addNotLiveBanner(layout, layout->indexOf(buttons));
    }
    connect(exerciseBtn, &QPushButton::clicked, this, [this] { exerciseAction(); });
    connect(cancelBtn, &QPushButton::clicked, this, [this] { cancelAction(); });
    exerciseBtn->setText(exerciseText(localized("screen.exercisePosition.exercise")));
    cancelBtn->setText(exerciseText(localized("screen.exercisePosition.cancel")));
    setWindowTitle(exerciseText(localized("screen.exercisePosition.title")));
    marketOperationContainerView->setHidden(true);
    // Checked from the start, not from the first profits update.
    updateExerciseButton();
}

void ExercisePositionViewController::showEvent(QShowEvent* event) {
    CommonPositionOperationViewController::showEvent(event);
    QPalette window = palette();
    window.setColor(QPalette::Window, Colors::shared().windowsBackground());
    setPalette(window);
    // A child widget fills itself with its palette's window colour only with this on.
    setAutoFillBackground(true);
    // A second show without a hide between them finds the list filled and must not register again,
    // or each notice would run the update twice. A position without a symbol is not observed.
    if (!position()->symbolID || !observers_.empty()) {
        return;
    }
    const auto& center = panelContext().notifications;
    observers_.push_back(observe(center, SessionNotification::profitsUpdated(),
                                 [this](const Notification&) { profitsUpdate(); }));
}

void ExercisePositionViewController::hideEvent(QHideEvent* event) {
    CommonPositionOperationViewController::hideEvent(event);
    observers_.clear();
}

void ExercisePositionViewController::profitsUpdate() {
    updateCurrentPriceRow();
    updateExerciseButton();
}

// No value means the position may be exercised; a text is the reason it may not. The live state is
// asked first, so its text wins over the check's.
std::optional<std::string> ExercisePositionViewController::exerciseRefusal() const {
    // Not live: nothing can be exercised, and the banner says why.
    if (isNotLive()) {
        return notLiveBanner->noOrderTextNow();
    }
    return services().exerciseCheck
               ? services().exerciseCheck(*position())
               : Validator::checkExercisePosition(*TradingContext::of(*position()), *position(), true);
}

void ExercisePositionViewController::updateExerciseButton() {
    // Before viewDidLoad there is no button to update.
    if (!exerciseBtn) {
        return;
    }
    const auto refusal = exerciseRefusal();
    if (refusal) {
        // The reason of the moment it was disabled stays while it stays so.
        if (exerciseBtn->isEnabled()) {
            // A refusal "A" followed by a refusal "B" leaves "A" in the tool tip until a check
            // passes.
            exerciseBtn->setEnabled(false);
            setButtonToolTip(*exerciseBtn, exerciseText(*refusal));
        }
        return;
    }
    exerciseBtn->setEnabled(true);
    setButtonToolTip(*exerciseBtn, QString());
}

void ExercisePositionViewController::exerciseAction() {
    // One request per dialog, however often the button is pressed.
    if (sent_) {
        return;
    }
    // Checked again at the press: the state may have changed since the last
    // update.
    if (const auto refusal = exerciseRefusal()) {
        exerciseBtn->setEnabled(false);
        setButtonToolTip(*exerciseBtn, exerciseText(*refusal));
        return;
    }
    // Set before the command runs and not reset, so a press arriving meanwhile stops at the top.
    sent_ = true;
    if (const auto& commands = panelContext().orders) {
        commands->exercisePosition(*position());
    }
    dismiss();
}

void ExercisePositionViewController::cancelAction() { dismiss(); }

void ExercisePositionViewController::notLiveChanged(bool notLive) {
    if (!exerciseBtn) {
        return;
    }
    // Enabling first matters: updateExerciseButton writes a tool tip only on a button that is
    // enabled. If the check still refuses, its own reason then replaces the not-live one.
    if (!notLive) {
        // Live again: the reason it was disabled for no longer holds.
        exerciseBtn->setEnabled(true);
        setButtonToolTip(*exerciseBtn, QString());
    }
    updateExerciseButton();
}

} // namespace quantelo
