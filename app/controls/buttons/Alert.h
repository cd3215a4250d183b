#pragma once

#include "controls/buttons/AlertEnvironment.h"

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTextBrowser;
class QTimer;
class QWindow;

namespace quantelo {

enum class ColorEntry : std::uint16_t;

class AlertQueue;
class EventMonitor;
class QLButton;

// The styles of the message box, in their order.
enum class AlertStyle {
    textFieldStyle,
    securityFieldStyle,
    warningStyle,
    confirmationStyle,
    alertStyle,
    errorStyle,
    infoStyle,
    customStyle,
    alortOk,
};

// The terminal's modal message box: an icon, an optional title, a message
// with clickable http and https addresses, an optional error text and second
// message, a text or password input in the two input styles, an optional
// do-not-show-again check box and one or two buttons. Callers make it for a
// style, fill its texts, fields and outlets, and show it; it answers only
// through its callbacks. show() runs it modally (exec) over the presenter,
// else over the window of the widget it was made for (its parent), else over
// its environment's window, else as an application-modal window of its
// own, and returns when it has closed. present() opens it the same way but
// returns at once: the box is window-modal, waits its turn in an AlertQueue
// and deletes itself once closed; code that runs from a notification, a
// timer or a reply uses it, never show().
//
// Yes closes and then runs completionHandler; No runs cancelHandler and
// closes first only while dismissCancelActionAfterClick; Escape released in
// the box's window runs cancelHandler and then closes; Tab moves the keys
// between the fields and buttons, and Return presses the button that has
// them, else Yes (the keys start on the field, else on Yes); with a timeout the
// message's "%@" counts the seconds down (N at once, then one a second) and
// after 0 the box closes and runs delayedHandler; the title-bar close button
// (input styles only) runs closeBlock. The outlets that a style's layout does
// not have are nullptr. Main thread only.
class Alert : public QDialog {
    Q_OBJECT
public:
    // `environment` is what the box plays, writes and opens over (held
    // weakly); none: nothing is played or written.
    Alert(AlertStyle style, const std::shared_ptr<AlertEnvironment>& environment, QWidget* parent = nullptr);
    ~Alert() override;

    AlertStyle style() const { return style_; }

    // --- Outlets ---
    QTextBrowser* label = nullptr;
    QTextBrowser* error = nullptr;
    QLineEdit* textField = nullptr;         // textFieldStyle only
    QLineEdit* passwordTextField = nullptr; // securityFieldStyle only
    QLabel* icon = nullptr;
    QLabel* titleLabel = nullptr;
    QCheckBox* checkBox = nullptr;
    QLButton* noButton = nullptr;
    QLButton* yesButton = nullptr;
    QLabel* nameLabel = nullptr;
    QWidget* mainMessageStack = nullptr;
    QWidget* secondMessageStack = nullptr;
    QLabel* secondMessageLbl = nullptr;
    // The heights of the message and error texts, as updateTextHeights
    // measured them, and the widths of the buttons (they only grow).
    int labelHeightConstraint = 0;
    int errorHeightConstraint = 0;
    int noButtonWidth = 80;
    int yesButtonWidth = 80;

    // --- Fields set before showing ---
    std::optional<QString> placeholder;
    std::optional<QString> windowTitle; // wins over headerTitle
    std::optional<QString> message;     // as last set; the countdown's template
    int timeoutInSeconds = -1;          // -1: no countdown
    std::string propertykey;            // the Boolean setting the check box writes
    std::function<void()> closeBlock;
    int id = -1;
    std::optional<QString> imageName;
    std::optional<QColor> imageColor; // the icon's fill; its white mark stays
    // The icon's fill as the theme in force gives it, after a switch too
    // (wins over imageColor); its mark then takes white or black, whichever
    // reads on the fill.
    std::optional<ColorEntry> imageColorEntry;
    // The mark's colour on a fill: white or near black, whichever stands
    // out more.
    static QColor markOn(const QColor& fill);
    std::optional<QString> headerTitle;
    std::optional<QString> yesButtonTitle;
    std::optional<QString> noButtonTitle;
    bool dismissCancelActionAfterClick = true;
    // Whether the box, opened without waiting, blocks the window it opens
    // over (window-modal); a notice that needs no answer blocks nothing. A
    // notice opens over the modal window the user works in (Preferences)
    // rather than under it, and a box that asks stays above every notice.
    bool blocksWindows = true;
    std::function<void(bool)> checkBoxHandler; // replaces the setting write
    std::function<void()> completionHandler;
    std::function<void()> cancelHandler;
    std::function<void()> delayedHandler;

    // --- Texts ---
    void setTitle(const QString& text);
    void setMessage(const QString& text);
    void setErrorText(const QString& text);
    void setSecondMessage(const QString& text);
    void setSecondMessages(const QStringList& texts);
    // A line under the message in the message's colour (empty: none).
    void setNote(const QString& text);
    void updateTextHeights();

    // Icon, button titles and widths, and the three callbacks (an absent one
    // clears its field). show() runs it.
    void configureButtons(std::function<void()> completion, std::function<void()> cancel,
                          std::function<void()> delayed);
    // Configures and runs the box; returns once it has closed.
    void show(QWidget* presenter, std::function<void()> completion = {}, std::function<void()> cancel = {},
              std::function<void()> delayed = {});
    using QDialog::show;
    // Configures the box and queues it (the application's queue unless one
    // is given) without waiting; false, with the box deleted, when an equal
    // box is shown or waiting.
    bool present(QWidget* presenter, std::function<void()> completion = {}, std::function<void()> cancel = {},
                 std::function<void()> delayed = {}, AlertQueue* queue = nullptr);
    // The queue's turn: opens the box over the presenter's window and
    // returns at once.
    void openWithoutWaiting(QWidget* presenter);

    // --- Actions ---
    void okAction();
    void cancelAction();
    void dontShowAlertAgain();
    void delayedAction();
    // A key released in the application: Escape in the box's window runs
    // cancelHandler and closes the box.
    void keyUp(QKeyEvent& event);

    // The name of the picture the icon shows (empty: none set).
    const QString& iconName() const { return iconName_; }
    const QImage& iconImage() const { return iconImage_; }
    // The sound the box plays when it appears.
    AlertSound appearanceSound() const;
    // The window the box opened over goes (a logon replaces it): the box
    // closes unanswered, and one that show() runs goes back to its owner.
    void presentingWindowGoes();
    // The window the last show() opened over (nullptr: a window of its own).
    QWidget* presentingWindow() const { return presentingWindow_; }
    bool isCountingDown() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    // The presenter, else the parent, else the environment's window;
    // nullptr: none.
    QWidget* presenterOrDefault(QWidget* presenter) const;
    // The background and text colours of the theme in force.
    void applyThemeColors();
    // Tints the icon with imageColorEntry's colour in the theme in force.
    void applyIconColor();
    void setIcon(const QString& name, const QImage& image);
    void showLinkedText(QTextBrowser& view, const QString& text);
    void closeWindow();
    void passwordTextChanged(const QString& text);
    // While the box opened without waiting is open, it follows the window it
    // opened over: when that window is hidden (the login window once the
    // main window has opened), it opens again over the environment's window.
    void followPresentingWindow();
    void stopFollowingPresentingWindow();
    // A notice shown: the modal window it does not lie within comes above
    // it and takes the keys.
    void keepAskingBoxAbove();

    AlertStyle style_;
    std::weak_ptr<AlertEnvironment> environment_;
    QString iconName_;
    QImage iconImage_;
    // The icon before its tint by imageColorEntry.
    QImage plainIcon_;
    QWidget* presentingWindow_ = nullptr;
    QPointer<QWidget> followedWindow_;
    // A notice's own window, watched for the window system stacking it over
    // a box that asks.
    QPointer<QWindow> noticeWindow_;
    QTimer* timer_ = nullptr;
    std::unique_ptr<EventMonitor> eventMonitor_;
    bool closingByCode_ = false;
    // While show() runs over a window: puts the box back with its owner.
    std::function<void()> windowGone_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace quantelo
