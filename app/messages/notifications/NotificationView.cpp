#include "messages/notifications/NotificationView.h"

#include "chart/view/Chart.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/UserDefaults.h"
#include "theme/Colors.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace quantelo {

namespace {

constexpr int kHintWidth = 260;

} // namespace

NotificationView::NotificationView(UserDefaults& defaults, QString key, const QString& text, QObject* target,
                                   std::function<void(NotificationView&)> onClose)
    : defaults_(defaults), key_(std::move(key)), target_(target), onClose_(std::move(onClose)) {
    const Colors& colors = Colors::shared();
    QColor background = colors.color(ColorEntry::notificationViewBackgroundColor);
    background.setAlphaF(0.5F);
    setBackgroundColor(background);
    const QColor textColor = colors.color(ColorEntry::notificationViewTextColor);
    QPalette palette;
    palette.setColor(QPalette::WindowText, textColor);
    palette.setColor(QPalette::Text, textColor);
    palette.setColor(QPalette::ButtonText, textColor);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 6, 6, 8);
    layout->setSpacing(6);
    auto* top = new QHBoxLayout;
    textView_ = new QLabel(text, this);
    textView_->setWordWrap(true);
    textView_->setPalette(palette);
    textView_->setFixedWidth(kHintWidth - 40);
    top->addWidget(textView_, 1);
    closeButton_ = new QToolButton(this);
    closeButton_->setText(QStringLiteral("\u2715"));
    closeButton_->setAutoRaise(true);
    closeButton_->setPalette(palette);
    closeButton_->setAccessibleName(QStringLiteral("close_btn"));
    connect(closeButton_, &QToolButton::clicked, this, [this] { closeAction(); });
    top->addWidget(closeButton_, 0, Qt::AlignTop);
    layout->addLayout(top);
    checkButton_ =
        new QCheckBox(QString::fromStdString(localized("notificationView.checkButton.title")), this);
    checkButton_->setPalette(palette);
    layout->addWidget(checkButton_);
    setFixedWidth(kHintWidth);
}

void NotificationView::closeAction() {
    if (closed_) {
        return;
    }
    closed_ = true;
    defaults_.setBool(checkButton_->isChecked(), key_.toStdString());
    hide();
    setParent(nullptr);
    if (closeBlock) {
        closeBlock();
    }
    if (onClose_) {
        onClose_(*this);
    }
    if (pointerInside_ && chart) {
        chart->allowMouseTrading = mouseEnteredTradingState_;
    }
    pointerInside_ = false;
    deleteLater();
}

void NotificationView::mouseEntered() {
    if (pointerInside_) {
        return;
    }
    pointerInside_ = true;
    mouseEnteredTradingState_ = chart ? chart->allowMouseTrading : false;
    if (chart) {
        chart->allowMouseTrading = false;
    }
}

void NotificationView::mouseExited() {
    if (!pointerInside_) {
        return;
    }
    pointerInside_ = false;
    if (chart) {
        chart->allowMouseTrading = mouseEnteredTradingState_;
    }
}

void NotificationView::enterEvent(QEnterEvent* event) {
    ColoredView::enterEvent(event);
    mouseEntered();
}

void NotificationView::leaveEvent(QEvent* event) {
    ColoredView::leaveEvent(event);
    mouseExited();
}

bool NotificationView::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange && !closed_) {
        if (auto* under = qobject_cast<Chart*>(parentWidget())) {
            chart = under;
        }
    }
    return ColoredView::event(event);
}

NotificationViewFactory::NotificationViewFactory(UserDefaults& defaults)
    : defaults_(defaults), shownTargets_(std::make_shared<std::vector<QPointer<QObject>>>()) {}

std::unique_ptr<QWidget> NotificationViewFactory::makeNotificationView(const QString& key,
                                                                       const QString& text, QObject* target) {
    return makeView(key, text, target);
}

std::unique_ptr<NotificationView> NotificationViewFactory::makeView(const QString& key, const QString& text,
                                                                    QObject* target) {
    std::vector<QPointer<QObject>>& shown = *shownTargets_;
    // One hint per target; a gone entry counts as a null target.
    if (std::any_of(shown.begin(), shown.end(),
                    [target](const QPointer<QObject>& entry) { return entry.data() == target; })) {
        return nullptr;
    }
    // Recorded before the checks: a refused hint keeps its target taken.
    shown.emplace_back(target);
    const std::string stored = key.toStdString();
    if (defaults_.hasKey(stored) && defaults_.boolForKey(stored)) {
        return nullptr;
    }
    std::weak_ptr<std::vector<QPointer<QObject>>> list = shownTargets_;
    return std::make_unique<NotificationView>(defaults_, key, text, target, [list](NotificationView& view) {
        const auto held = list.lock();
        QObject* const owner = view.target();
        if (!held || owner == nullptr) {
            return;
        }
        const auto found = std::find_if(held->begin(), held->end(), [owner](const QPointer<QObject>& entry) {
            return entry.data() == owner;
        });
        if (found != held->end()) {
            held->erase(found);
        }
    });
}

} // namespace quantelo
