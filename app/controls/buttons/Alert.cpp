#include "controls/buttons/Alert.h"

#include "controls/buttons/AlertQueue.h"
#include "controls/buttons/QLButton.h"
#include "controls/inputs/EventMonitor.h"
#include "controls/inputs/FocusedButtonController.h"
#include "controls/views/HyperLinkComponent.h"
#include "controls/views/ImageUtils.h"
#include "controls/web/HtmlLinkPolicy.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/NamedImage.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace quantelo {

namespace {

constexpr int kAlertTextWidth = 320;
constexpr int kAlertIconSide = 40;

QString alertText(std::string_view key) { return QString::fromStdString(localized(key)); }

// The text with its http and https addresses as links: text from a server
// could otherwise link to any scheme.
HyperLinkComponent alertLinkedText(const QString& text) {
    static const QRegularExpression address(QStringLiteral(R"((https?://[^\s<>"]+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    HyperLinkComponent component;
    component.originalText = text;
    for (auto it = address.globalMatch(text); it.hasNext();) {
        const QString found = it.next().captured();
        component.hyperLinkItems.push_back({found, found});
    }
    return component;
}

void setAlertTextColor(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget.setPalette(palette);
}

QTextBrowser* makeAlertTextView(QWidget* parent) {
    auto* view = new QTextBrowser(parent);
    view->setFrameShape(QFrame::NoFrame);
    view->setOpenLinks(false);
    view->setReadOnly(true);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setFixedWidth(kAlertTextWidth);
    view->viewport()->setAutoFillBackground(false);
    view->setAttribute(Qt::WA_TranslucentBackground);
    view->document()->setDocumentMargin(0);
    view->document()->setTextWidth(kAlertTextWidth);
    QObject::connect(view, &QTextBrowser::anchorClicked, [](const QUrl& url) {
        if (const auto bare = HtmlLinkPolicy::outsideAddress(url)) {
            QDesktopServices::openUrl(*bare);
        }
    });
    return view;
}

int alertTextHeight(QTextBrowser* view) {
    if (view == nullptr || view->toPlainText().isEmpty()) {
        return 0;
    }
    view->document()->setTextWidth(kAlertTextWidth);
    return static_cast<int>(std::ceil(usedTextHeight(*view)));
}

// Whether `widget` is `ancestor` or lies within it, across windows.
bool liesWithin(const QWidget* widget, const QWidget* ancestor) {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (widget == ancestor) {
            return true;
        }
    }
    return false;
}

// The modal window the user works in that a notice opens over: the top one,
// unless that is a box that asks, which stays above every notice (the
// notice goes over the window that box opened over, and so on down). Null
// when no modal window is open below the boxes.
QWidget* modalWindowForNotice(const QWidget* notice) {
    QWidget* modal = QApplication::activeModalWidget();
    while (modal != nullptr && qobject_cast<const Alert*>(modal) != nullptr) {
        QWidget* under = modal->parentWidget();
        modal = under != nullptr ? under->window() : nullptr;
    }
    if (modal == nullptr || modal == notice || !modal->isVisible() ||
        modal->windowModality() == Qt::NonModal) {
        return nullptr;
    }
    return modal;
}

bool isAlertInputStyle(AlertStyle style) {
    return style == AlertStyle::textFieldStyle || style == AlertStyle::securityFieldStyle;
}

} // namespace

Alert::Alert(AlertStyle style, const std::shared_ptr<AlertEnvironment>& environment, QWidget* parent)
    : QDialog(parent), style_(style), environment_(environment) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (isAlertInputStyle(style)) {
        flags |= Qt::WindowCloseButtonHint;
    }
    setWindowFlags(flags);
    buildLayout();

    if (passwordTextField != nullptr) {
        connect(passwordTextField, &QLineEdit::textChanged, this, &Alert::passwordTextChanged);
    }
    if (style == AlertStyle::securityFieldStyle) {
        yesButton->setEnabled(false);
    }
    if (style == AlertStyle::errorStyle || style == AlertStyle::infoStyle || style == AlertStyle::alortOk) {
        yesButton->setText(alertText("general.button.Ok"));
        noButton->setVisible(false);
        setIcon(QStringLiteral("infoIconSmallLight"), namedImage(QStringLiteral("infoIconSmallLight")));
    }
    applyThemeColors();
    // The texts and the background follow a switch of the theme.
    ThemeFollower::follow(*this, [this] { applyThemeColors(); });
    label->setVisible(false);
    error->setVisible(false);
    titleLabel->setVisible(false);

    checkBox->setVisible(false);
    checkBox->setText(alertText("general.alert.doNotShowMessageAgain"));
    connect(checkBox, &QCheckBox::clicked, this, [this] { dontShowAlertAgain(); });
    // The buttons are reached by Tab as well, and pressed by Return.
    yesButton->setFocusPolicy(Qt::StrongFocus);
    noButton->setFocusPolicy(Qt::StrongFocus);
    connect(yesButton, &QAbstractButton::clicked, this, [this] { okAction(); });
    connect(noButton, &QAbstractButton::clicked, this, [this] { cancelAction(); });

    label->setAccessibleName(QStringLiteral("AlertLabel"));
    if (textField != nullptr) {
        textField->setAccessibleName(QStringLiteral("AlertField"));
    }
    if (passwordTextField != nullptr) {
        passwordTextField->setAccessibleName(QStringLiteral("AlertPasswordField"));
    }
    icon->setAccessibleName(QStringLiteral("AlertIcon"));
    titleLabel->setAccessibleName(QStringLiteral("AlertTitleLabel"));
    checkBox->setAccessibleName(QStringLiteral("AlertChB"));
    noButton->setAccessibleName(QStringLiteral("AlertNoBtn"));
    yesButton->setAccessibleName(QStringLiteral("AlertYesBtn"));
    nameLabel->setAccessibleName(QStringLiteral("AlertNameLabel"));
    secondMessageLbl->setAccessibleName(QStringLiteral("AlertSecondMsg"));
}

Alert::~Alert() = default;

void Alert::buildLayout() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(16, 16, 16, 12);
    root->setSpacing(12);

    auto* body = new QHBoxLayout;
    body->setSpacing(12);
    icon = new QLabel(this);
    icon->setFixedSize(kAlertIconSide, kAlertIconSide);
    icon->setAlignment(Qt::AlignCenter);
    body->addWidget(icon, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    mainMessageStack = new QWidget(this);
    auto* mainStack = new QVBoxLayout(mainMessageStack);
    mainStack->setContentsMargins(0, 0, 0, 0);
    mainStack->setSpacing(4);
    titleLabel = new QLabel(mainMessageStack);
    QFont titleFont = titleLabel->font();
    titleFont.setBold(true);
    titleLabel->setFont(titleFont);
    titleLabel->setWordWrap(true);
    label = makeAlertTextView(mainMessageStack);
    error = makeAlertTextView(mainMessageStack);
    mainStack->addWidget(titleLabel);
    mainStack->addWidget(label);
    mainStack->addWidget(error);
    mainMessageStack->setVisible(false);
    column->addWidget(mainMessageStack);

    if (style_ == AlertStyle::textFieldStyle) {
        textField = new QLineEdit(this);
        column->addWidget(textField);
    } else if (style_ == AlertStyle::securityFieldStyle) {
        passwordTextField = new QLineEdit(this);
        passwordTextField->setEchoMode(QLineEdit::Password);
        column->addWidget(passwordTextField);
    }

    secondMessageStack = new QWidget(this);
    auto* secondStack = new QVBoxLayout(secondMessageStack);
    secondStack->setContentsMargins(0, 0, 0, 0);
    secondMessageLbl = new QLabel(secondMessageStack);
    secondMessageLbl->setWordWrap(true);
    secondMessageLbl->setFixedWidth(kAlertTextWidth);
    secondStack->addWidget(secondMessageLbl);
    secondMessageStack->setVisible(false);
    column->addWidget(secondMessageStack);

    checkBox = new QCheckBox(this);
    column->addWidget(checkBox);
    nameLabel = new QLabel(this);
    nameLabel->setVisible(false);
    column->addWidget(nameLabel);
    column->addStretch(1);
    body->addLayout(column, 1);
    root->addLayout(body);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    noButton = new QLButton(this);
    yesButton = new QLButton(this);
    noButton->setFixedSize(noButtonWidth, 24);
    yesButton->setFixedSize(yesButtonWidth, 24);
    buttons->addWidget(noButton);
    buttons->addWidget(yesButton);
    root->addLayout(buttons);
    root->setSizeConstraint(QLayout::SetFixedSize);

    setAutoFillBackground(true);
    applyThemeColors();
}

void Alert::applyThemeColors() {
    const Colors& colors = Colors::shared();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.alertBackground());
    setPalette(palette);
    setAlertTextColor(*label, colors.confirmationContentTextColor());
    setAlertTextColor(*error, colors.ecErrorTextColor());
    setAlertTextColor(*titleLabel, colors.textFieldTextColor());
    setAlertTextColor(*checkBox, colors.textFieldTextColor());
    setAlertTextColor(*secondMessageLbl, colors.ecErrorTextColor());
    applyIconColor();
}

QColor Alert::markOn(const QColor& fill) {
    const auto luminance = [](const QColor& color) {
        const auto channel = [](double value) {
            return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
               0.0722 * channel(color.blueF());
    };
    const QColor dark(0x11, 0x14, 0x18);
    const double onFill = luminance(fill);
    const double white = 1.05 / (onFill + 0.05);
    const double black = (onFill + 0.05) / (luminance(dark) + 0.05);
    return white >= black ? QColor(Qt::white) : dark;
}

void Alert::applyIconColor() {
    if (!imageColorEntry || plainIcon_.isNull()) {
        return;
    }
    const QColor fill = Colors::shared().color(*imageColorEntry);
    setIcon(iconName_, twoToneImage(plainIcon_, fill, markOn(fill)));
}

void Alert::setIcon(const QString& name, const QImage& image) {
    iconName_ = name;
    iconImage_ = image;
    icon->setPixmap(image.isNull()
                        ? QPixmap()
                        : QPixmap::fromImage(image.scaled(kAlertIconSide, kAlertIconSide, Qt::KeepAspectRatio,
                                                          Qt::SmoothTransformation)));
}

void Alert::showLinkedText(QTextBrowser& view, const QString& text) {
    setHyperLinkText(view, alertLinkedText(text));
    view.setVisible(true);
}

void Alert::setTitle(const QString& text) {
    titleLabel->setText(text);
    setAlertTextColor(*titleLabel, Colors::shared().textFieldTextColor());
    titleLabel->setVisible(true);
    mainMessageStack->setVisible(true);
}

void Alert::setMessage(const QString& text) {
    message = text;
    showLinkedText(*label, text);
    mainMessageStack->setVisible(true);
    updateTextHeights();
}

void Alert::setErrorText(const QString& text) {
    showLinkedText(*error, text);
    mainMessageStack->setVisible(true);
    updateTextHeights();
}

void Alert::setSecondMessage(const QString& text) {
    secondMessageLbl->setText(text);
    setAlertTextColor(*secondMessageLbl, Colors::shared().ecErrorTextColor());
    secondMessageLbl->setVisible(true);
    secondMessageStack->setVisible(true);
}

void Alert::setNote(const QString& text) {
    secondMessageLbl->setText(text);
    setAlertTextColor(*secondMessageLbl, Colors::shared().confirmationContentTextColor());
    secondMessageLbl->setVisible(!text.isEmpty());
    secondMessageStack->setVisible(!text.isEmpty());
}

void Alert::setSecondMessages(const QStringList& texts) {
    setSecondMessage(texts.join(QStringLiteral("\n\n")));
}

void Alert::updateTextHeights() {
    labelHeightConstraint = alertTextHeight(label);
    errorHeightConstraint = alertTextHeight(error);
    label->setFixedHeight(labelHeightConstraint);
    error->setFixedHeight(errorHeightConstraint);
}

void Alert::configureButtons(std::function<void()> completion, std::function<void()> cancel,
                             std::function<void()> delayed) {
    const auto styleIcon = [this](const char* name) {
        setIcon(QString::fromLatin1(name), namedImage(QString::fromLatin1(name)));
    };
    switch (style_) {
    case AlertStyle::warningStyle: styleIcon("warningIcon"); break;
    case AlertStyle::confirmationStyle: styleIcon("questionIcon"); break;
    case AlertStyle::errorStyle: styleIcon("errorIcon"); break;
    case AlertStyle::infoStyle: styleIcon("infoIconSmallLight"); break;
    case AlertStyle::alortOk:
        styleIcon("alertBellIcon");
        // The picture's own amber disc holds its white bell at 2:1 and
        // stands 2:1 on the light box: without a colour of its own the disc
        // takes the medium importance's shade of the theme in force.
        if (!imageColorEntry && !imageColor) {
            imageColorEntry = ColorEntry::chart_AlortImportanceMediumDivider;
        }
        break;
    default: break;
    }
    updateTextHeights();
    const QColor titleColor = Colors::shared().textFieldTextColor();
    if (style_ == AlertStyle::warningStyle || style_ == AlertStyle::confirmationStyle) {
        yesButton->setText(alertText("general.button.Yes"));
        noButton->setText(alertText("general.button.No"));
        yesButton->buttonTextColor = titleColor;
        noButton->buttonTextColor = titleColor;
    } else if (style_ == AlertStyle::alertStyle) {
        noButton->setVisible(false);
        yesButton->setText(alertText("general.button.Ok"));
    }
    if (imageColorEntry) {
        // Tinted from the icon as drawn, so that a theme switch tints it anew.
        plainIcon_ = iconImage_;
        applyIconColor();
    } else if (imageColor) {
        // The icon's fill takes the colour, its white mark stays white (a
        // plain tint would fill the mark too: the bell became a disc).
        setIcon(iconName_, twoToneImage(iconImage_, *imageColor, Qt::white));
    }
    if (imageName) {
        setIcon(*imageName, namedImage(*imageName));
    }
    if (yesButtonTitle) {
        yesButton->setText(*yesButtonTitle);
    }
    if (noButtonTitle) {
        noButton->setText(*noButtonTitle);
    }
    const auto fitWidth = [](QLButton& button, int& width) {
        const int titleWidth = button.fontMetrics().horizontalAdvance(button.text());
        if (width < titleWidth) {
            width = titleWidth + 16;
        }
        button.setFixedWidth(width);
    };
    fitWidth(*yesButton, yesButtonWidth);
    fitWidth(*noButton, noButtonWidth);
    completionHandler = std::move(completion);
    cancelHandler = std::move(cancel);
    delayedHandler = std::move(delayed);
}

QWidget* Alert::presenterOrDefault(QWidget* presenter) const {
    // A box made for a widget opens over that widget's window (the panel
    // that asked), not over the main window under it.
    if (presenter == nullptr && parentWidget() != nullptr) {
        presenter = parentWidget();
    }
    const std::shared_ptr<AlertEnvironment> environment = environment_.lock();
    if (presenter == nullptr && environment != nullptr) {
        presenter = environment->defaultPresenter();
    }
    return presenter;
}

bool Alert::present(QWidget* presenter, std::function<void()> completion, std::function<void()> cancel,
                    std::function<void()> delayed, AlertQueue* queue) {
    configureButtons(std::move(completion), std::move(cancel), std::move(delayed));
    setAttribute(Qt::WA_DeleteOnClose);
    return (queue != nullptr ? *queue : AlertQueue::application()).enqueue(this, presenter);
}

void Alert::openWithoutWaiting(QWidget* presenter) {
    presenter = presenterOrDefault(presenter);
    // A notice goes over the modal window the user works in (Preferences):
    // under it, it could be neither seen nor answered.
    if (!blocksWindows) {
        if (QWidget* modal = modalWindowForNotice(this);
            modal != nullptr && (presenter == nullptr || !liesWithin(presenter, modal))) {
            presenter = modal;
        }
    }
    presentingWindow_ = presenter != nullptr && presenter->window() != this ? presenter->window() : nullptr;
    if (presentingWindow_ != nullptr && presentingWindow_ != parentWidget()) {
        setParent(presentingWindow_, windowFlags());
    }
    if (!blocksWindows) {
        setWindowModality(Qt::NonModal);
    } else {
        setWindowModality(presentingWindow_ != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    }
    closingByCode_ = false;
    followPresentingWindow();
    QDialog::show();
}

void Alert::presentingWindowGoes() {
    if (windowGone_) {
        const std::function<void()> gone = std::move(windowGone_);
        windowGone_ = nullptr;
        gone();
        return;
    }
    // Opened without waiting: it closes (and goes, as it closes) instead of
    // following the window it opened over elsewhere.
    closingByCode_ = true;
    stopFollowingPresentingWindow();
    presentingWindow_ = nullptr;
    done(QDialog::Rejected);
}

void Alert::followPresentingWindow() {
    if (followedWindow_ == presentingWindow_) {
        return;
    }
    stopFollowingPresentingWindow();
    followedWindow_ = presentingWindow_;
    if (followedWindow_) {
        followedWindow_->installEventFilter(this);
    }
}

void Alert::stopFollowingPresentingWindow() {
    if (followedWindow_) {
        followedWindow_->removeEventFilter(this);
    }
    followedWindow_ = nullptr;
}

bool Alert::eventFilter(QObject* watched, QEvent* event) {
    if (watched == noticeWindow_ && isVisible() && windowModality() == Qt::NonModal &&
        ((event->type() == QEvent::Expose && noticeWindow_->isExposed()) ||
         event->type() == QEvent::FocusIn)) {
        // Mapped, uncovered or given the keys: the window system has just
        // put the notice on top (one left under the box is neither exposed
        // nor focused), and the box that asks comes back above it.
        keepAskingBoxAbove();
        return false;
    }
    if (watched == followedWindow_ && event->type() == QEvent::Hide && !closingByCode_ &&
        !followedWindow_->isVisible()) {
        // Hidden, not minimised: the box would stay open out of sight and
        // hold the boxes waiting behind it. It opens over the window the
        // environment names now, once the hide is through.
        const std::shared_ptr<AlertEnvironment> environment = environment_.lock();
        QWidget* next = environment ? environment->defaultPresenter() : nullptr;
        next = next != nullptr ? next->window() : nullptr;
        if (next != nullptr && next != followedWindow_ && next != this && next->isVisible()) {
            QTimer::singleShot(0, this, [this, over = QPointer<QWidget>(next)] {
                if (!closingByCode_ && over && over->isVisible()) {
                    openWithoutWaiting(over);
                }
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Alert::show(QWidget* presenter, std::function<void()> completion, std::function<void()> cancel,
                 std::function<void()> delayed) {
    presenter = presenterOrDefault(presenter);
    configureButtons(std::move(completion), std::move(cancel), std::move(delayed));
    // With no window to present over, the box is a modal window of its own, so
    // its buttons and callbacks still run.
    presentingWindow_ = presenter != nullptr ? presenter->window() : nullptr;
    const Qt::WindowFlags flags = windowFlags();
    QWidget* const formerParent = parentWidget();
    QMetaObject::Connection windowGone;
    if (presentingWindow_ != nullptr && presentingWindow_ != formerParent) {
        setParent(presentingWindow_, flags);
        // The window lends the box its place, not its ownership: when the
        // window goes while the box runs, the box closes unanswered and goes
        // back to its owner before the window deletes its children (a
        // widget tells its end before that).
        windowGone_ = [this, formerParent, flags] {
            closingByCode_ = true;
            stopFollowingPresentingWindow();
            presentingWindow_ = nullptr;
            done(QDialog::Rejected);
            setParent(formerParent, flags);
        };
        windowGone =
            connect(presentingWindow_, &QObject::destroyed, this, [this] { presentingWindowGoes(); });
    }
    setWindowModality(presentingWindow_ != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    closingByCode_ = false;
    const std::weak_ptr<bool> alive = alive_;
    const QPointer<QWidget> asked(presentingWindow_);
    exec();
    if (!alive.expired()) {
        disconnect(windowGone);
        windowGone_ = nullptr;
    }
    // The presenter does not own the box: its caller does.
    if (!alive.expired() && parentWidget() != formerParent) {
        setParent(formerParent, flags);
    }
    // The keys go back to the window that asked, not to whichever window
    // the window system picks when the box goes.
    if (asked && asked->isVisible() && !asked->isActiveWindow() &&
        QApplication::activeModalWidget() == nullptr) {
        asked->activateWindow();
    }
}

AlertSound Alert::appearanceSound() const {
    switch (style_) {
    case AlertStyle::textFieldStyle:
    case AlertStyle::warningStyle:
    case AlertStyle::alertStyle:
    case AlertStyle::errorStyle:
    case AlertStyle::infoStyle: return AlertSound::alert;
    case AlertStyle::confirmationStyle:
    case AlertStyle::customStyle: return AlertSound::confirmation;
    case AlertStyle::securityFieldStyle:
    case AlertStyle::alortOk: return AlertSound::none;
    }
    return AlertSound::none;
}

bool Alert::isCountingDown() const { return timer_ != nullptr && timer_->isActive(); }

void Alert::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    setAccessibleName(QStringLiteral("_windowID"));
    setWindowTitle(QString());
    if (headerTitle) {
        setWindowTitle(*headerTitle);
    }
    if (placeholder) {
        if (textField != nullptr) {
            textField->setPlaceholderText(*placeholder);
        }
        if (passwordTextField != nullptr) {
            passwordTextField->setPlaceholderText(*placeholder);
        }
    }
    if (const std::shared_ptr<AlertEnvironment> environment = environment_.lock();
        environment != nullptr && appearanceSound() != AlertSound::none) {
        environment->playSound(appearanceSound());
    }
    if (windowTitle) {
        setWindowTitle(*windowTitle);
    }
    // A box that blocks comes above every window of the terminal (a notice
    // shown before it too, which it blocks) and takes the keys; once more
    // when the window system has mapped it.
    if (windowModality() != Qt::NonModal) {
        raise();
        activateWindow();
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && QApplication::activeModalWidget() == this) {
                raise();
                activateWindow();
            }
        });
    }
    // The keys start on the field to fill, else on the box's own button.
    if (textField != nullptr && textField->isVisible()) {
        textField->setFocus();
    } else if (passwordTextField != nullptr && passwordTextField->isVisible()) {
        passwordTextField->setFocus();
    } else if (yesButton->isVisible()) {
        (yesButton->focusedView() != nullptr ? static_cast<QWidget*>(yesButton->focusedView()) : yesButton)
            ->setFocus();
    }
    if (windowModality() == Qt::NonModal) {
        keepAskingBoxAbove();
        // The window system stacks the notice on top once it maps it, and
        // again when the user clicks it: the box comes back above it then.
        if (QWindow* handle = windowHandle(); handle != nullptr && handle != noticeWindow_) {
            if (noticeWindow_) {
                noticeWindow_->removeEventFilter(this);
            }
            noticeWindow_ = handle;
            handle->installEventFilter(this);
        }
    }
    QPointer<Alert> self(this);
    eventMonitor_ = std::make_unique<EventMonitor>(EventMask::keyUp, nullptr, [self](QEvent* seen) {
        if (self && seen->type() == QEvent::KeyRelease) {
            self->keyUp(*static_cast<QKeyEvent*>(seen));
        }
        return seen;
    });
    eventMonitor_->start();
    if (timeoutInSeconds != -1) {
        delete timer_;
        timer_ = new QTimer(this);
        timer_->setInterval(1000);
        connect(timer_, &QTimer::timeout, this, &Alert::delayedAction);
        timer_->start();
        // The first tick as the box's loop starts: a tick that closes the box
        // cannot end a loop that is not running yet.
        QTimer::singleShot(0, timer_, [this] { delayedAction(); });
    }
}

void Alert::keepAskingBoxAbove() {
    // A notice shown while a modal box asks (the quit's, over the main
    // window) would cover it, blocked itself: the box comes back above it
    // and keeps the keys.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == this || !modal->isVisible() || liesWithin(this, modal)) {
        return;
    }
    modal->raise();
    modal->activateWindow();
}

void Alert::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (eventMonitor_) {
        eventMonitor_->stop();
    }
    if (timer_ != nullptr) {
        timer_->stop();
        timer_->deleteLater();
        timer_ = nullptr;
    }
}

void Alert::closeEvent(QCloseEvent* event) {
    // Only the title-bar close button (the input styles') closes from outside.
    if (!closingByCode_ && event->spontaneous() && closeBlock) {
        closeBlock();
    }
    QDialog::closeEvent(event);
    if (event->isAccepted()) {
        stopFollowingPresentingWindow();
    }
}

void Alert::keyPressEvent(QKeyEvent* event) {
    // Escape is the box's own, on release; the dialog's rejection would close
    // the box without its cancel callback.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Alert::closeWindow() {
    closingByCode_ = true;
    stopFollowingPresentingWindow();
    done(QDialog::Accepted);
}

void Alert::okAction() {
    closeWindow();
    if (completionHandler) {
        completionHandler();
    }
}

void Alert::cancelAction() {
    if (dismissCancelActionAfterClick) {
        closeWindow();
    }
    if (cancelHandler) {
        cancelHandler();
    }
}

void Alert::keyUp(QKeyEvent& event) {
    if (!isVisible() || windowHandle() == nullptr || EventMonitor::eventWindow() != windowHandle()) {
        return;
    }
    if (event.key() == Qt::Key_Escape) {
        if (cancelHandler) {
            cancelHandler();
        }
        closeWindow();
        return;
    }
    // Tab on a button (whose focus view keeps Qt's traversal for itself)
    // moves the keys to the next field or button shown, Shift+Tab back.
    const bool onButton = liesWithin(QApplication::focusWidget(), noButton) ||
                          liesWithin(QApplication::focusWidget(), yesButton);
    if ((event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab) && onButton) {
        std::vector<QWidget*> chain;
        for (QWidget* field : {static_cast<QWidget*>(textField), static_cast<QWidget*>(passwordTextField)}) {
            if (field != nullptr && field->isVisible()) {
                chain.push_back(field);
            }
        }
        for (QLButton* button : {noButton, yesButton}) {
            if (button->isVisible() && button->isEnabled()) {
                chain.push_back(button);
            }
        }
        const auto at = std::find_if(chain.begin(), chain.end(), [](QWidget* widget) {
            return liesWithin(QApplication::focusWidget(), widget);
        });
        if (chain.size() > 1 && at != chain.end()) {
            const std::size_t here = static_cast<std::size_t>(at - chain.begin());
            const bool back = event.key() == Qt::Key_Backtab || (event.modifiers() & Qt::ShiftModifier);
            QWidget* next = chain[(here + (back ? chain.size() - 1 : 1)) % chain.size()];
            auto* button = qobject_cast<QLButton*>(next);
            (button != nullptr && button->focusedView() != nullptr
                 ? static_cast<QWidget*>(button->focusedView())
                 : next)
                ->setFocus(Qt::TabFocusReason);
        }
        return;
    }
    // Return presses the button that has the keys, else the box's own (OK,
    // Yes, the quit's Try again); on release, as the buttons take it.
    if ((event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
        (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !event.isAutoRepeat()) {
        QLButton* pressed = liesWithin(QApplication::focusWidget(), noButton) ? noButton : yesButton;
        if (pressed->isVisible() && pressed->isEnabled()) {
            pressed->click();
        }
    }
}

void Alert::delayedAction() {
    const QString text =
        message ? QString(*message).replace(QStringLiteral("%@"), QString::number(timeoutInSeconds))
                : QString();
    setHyperLinkText(*label, alertLinkedText(text));
    updateTextHeights();
    const int before = timeoutInSeconds--;
    if (before == 0) {
        if (timer_ != nullptr) {
            timer_->stop();
        }
        closeWindow();
        if (delayedHandler) {
            delayedHandler();
        }
    }
}

void Alert::dontShowAlertAgain() {
    const bool checked = checkBox->isChecked();
    if (checkBoxHandler) {
        checkBoxHandler(checked);
        return;
    }
    if (const std::shared_ptr<AlertEnvironment> environment = environment_.lock()) {
        environment->writeDoNotShowAgain(propertykey, checked);
    }
}

void Alert::passwordTextChanged(const QString& text) {
    if (!text.isEmpty()) {
        yesButton->setEnabled(true);
    }
}

} // namespace quantelo
