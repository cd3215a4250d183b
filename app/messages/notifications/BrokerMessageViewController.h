#pragma once

#include "workspace/PanelContext.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QHBoxLayout;

namespace quantelo {

class IHtmlView;
class NotificationEntry;
class QLButton;

// One broker pop-up message: its page and the buttons its type calls for.
// The user's answer (OK, a radio answer of the page's form, a custom button,
// the close box) goes back to the broker; declining a welcome quits. Shown
// in a window of its own by BrokerMessagePresenter. Main thread only.
class BrokerMessageViewController : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* registryName = "BrokerMessageViewController";
    // Reads the page's first chosen radio button: true for "yes" (any
    // case), false for another value, null when none is chosen.
    static const QString& jsRadioButtonParser();
    // The page around a text message.
    static QString pageFor(const NotificationEntry& entry);

    struct Services {
        // The page's view; by default the context's scripted view, else a
        // TextHtmlView (which runs no scripts: a radio answer is not read).
        std::function<IHtmlView*(QWidget* parent)> makeWebView;
        // Where web addresses go (the page's links, a button's url); by
        // default the system's browser.
        std::function<void(const QUrl& url)> openOutside;
        // Quits the application through the shell's road (workspace saved).
        std::function<void()> quit;
        // Presents the login window (no session left); unset: nothing.
        std::function<void()> logoutByUser;
    };

    BrokerMessageViewController(const PanelContext& context, std::shared_ptr<const NotificationEntry> message,
                                Services services, QWidget* parent = nullptr);
    ~BrokerMessageViewController() override;

    const std::shared_ptr<const NotificationEntry>& brokerMessage() const { return message_; }
    QLButton* okBtn() const { return okBtn_; }
    QLButton* cancelBtn() const { return cancelBtn_; }
    QLButton* okSingleBtn() const { return okSingleBtn_; }
    QWidget* buttonsView() const { return buttonsView_; }
    const std::vector<QLButton*>& customButtons() const { return customButtons_; }
    IHtmlView* webView() const { return webView_; }
    // Whether the window keeps its close box.
    bool hasCloseBox() const;
    QString windowTitleText() const;

    void confirmBrokerMessage();
    void cancelBtnAction();
    void customButtonAction(int tag);
    // The close box: answers "BM closed" with custom buttons; always closes.
    void windowShouldClose();

    // Runs once when the dialog is done (closed by any road): `next` says
    // whether the next pending message may come.
    std::function<void(bool next)> onClosed;

private:
    void closeBrokerMessage();
    void finish(bool next);

    PanelContext context_;
    std::shared_ptr<const NotificationEntry> message_;
    Services services_;
    IHtmlView* webView_ = nullptr;
    QWidget* buttonsView_ = nullptr;
    QHBoxLayout* bottomStack_ = nullptr;
    QLButton* okBtn_ = nullptr;
    QLButton* cancelBtn_ = nullptr;
    QLButton* okSingleBtn_ = nullptr;
    std::vector<QLButton*> customButtons_;
    bool finished_ = false;
    bool readingAnswer_ = false;
};

} // namespace quantelo
