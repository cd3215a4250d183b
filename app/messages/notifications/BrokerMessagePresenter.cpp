#include "messages/notifications/BrokerMessagePresenter.h"

#include "cache/StoreNotification.h"
#include "platform/MainQueue.h"
#include "services/NotificationEntry.h"
#include "session/connection/SessionNotification.h"

#include <QCloseEvent>
#include <QDialog>
#include <QVBoxLayout>

namespace quantelo {

namespace {

// The dialog's window: its close box (and Escape, where there is one) goes
// through the dialog's own close step.
class BrokerMessageWindow final : public QDialog {
public:
    BrokerMessageWindow(BrokerMessageViewController* content, QWidget* presenter)
        : QDialog(presenter), content_(content) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        setWindowTitle(content->windowTitleText());
        setObjectName(QStringLiteral("BrokerMessageViewController_windowID"));
        Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (content->hasCloseBox()) {
            flags |= Qt::WindowCloseButtonHint;
        }
        setWindowFlags(flags);
        setWindowModality(Qt::WindowModal);
        setAttribute(Qt::WA_DeleteOnClose);
    }

    void reject() override {
        if (content_ && content_->hasCloseBox()) {
            close();
        }
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        if (content_) {
            content_->windowShouldClose();
        }
        QDialog::closeEvent(event);
    }

private:
    QPointer<BrokerMessageViewController> content_;
};

} // namespace

BrokerMessagePresenter::BrokerMessagePresenter(const PanelContext& context,
                                               std::function<QWidget*()> presenter,
                                               BrokerMessageViewController::Services services,
                                               QObject* parent)
    : QObject(parent), context_(context), presenter_(std::move(presenter)), services_(std::move(services)) {
    observers_.push_back(observe(context_.notifications, StoreNotification::brokerMail(),
                                 [this](const Notification&) { showPendingBrokerMessage(); }));
    observers_.push_back(observe(context_.notifications, SessionNotification::endOfReconnect(),
                                 [this](const Notification&) { showPendingBrokerMessage(); }));
}

BrokerMessagePresenter::~BrokerMessagePresenter() {
    observers_.clear();
    if (window_) {
        delete window_;
    }
}

void BrokerMessagePresenter::showPendingBrokerMessage() {
    if (dialog_) {
        // One dialog at a time: the mail waits for its close.
        mailWaiting_ = true;
        return;
    }
    mailWaiting_ = false;
    QWidget* const over = presenter_ ? presenter_() : nullptr;
    if (over == nullptr || !context_.brokerMessages.nextPopUpMessage) {
        return;
    }
    std::shared_ptr<const NotificationEntry> entry;
    do {
        entry = context_.brokerMessages.nextPopUpMessage(0, true);
    } while (entry && presented_.count(entry->notifID) != 0);
    if (!entry) {
        return;
    }
    presented_.insert(entry->notifID);
    auto* dialog = new BrokerMessageViewController(context_, entry, services_);
    auto* window = new BrokerMessageWindow(dialog, over);
    dialog_ = dialog;
    window_ = window;
    dialog->onClosed = [this, window = QPointer<QDialog>(window)](bool next) {
        if (window) {
            window->hide();
            window->deleteLater();
        }
        dialogClosed(next);
    };
    window->show();
}

void BrokerMessagePresenter::dialogClosed(bool next) {
    dialog_ = nullptr;
    window_ = nullptr;
    const bool waiting = std::exchange(mailWaiting_, false);
    if (next || waiting) {
        // The next pending message, after this one's window has gone.
        const QPointer<BrokerMessagePresenter> self(this);
        MainQueue::async([self] {
            if (self) {
                self->context_.notifications->post(std::string(StoreNotification::brokerMail()));
            }
        });
    }
}

bool BrokerMessagePresenter::isShowingMessage() const { return window_ && window_->isVisible(); }

} // namespace quantelo
