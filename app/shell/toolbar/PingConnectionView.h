#pragma once

// The connection indicator of the main toolbar: an animated or still mark of
// the session's state, the state's text in its colour, and the time the last
// ping took. It changes only when the session announces a new state
// ("CONNECTION_STATUS_DID_CHANGED", applied on a later turn of the main
// queue) or a new ping time ("PING_TIME_MESSAGE", at once). Main thread only.

#include "platform/NotificationCenter.h"
#include "session/connection/SessionStatus.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;

namespace quantelo {

class ColoredView;

class PingConnectionView : public QWidget {
    Q_OBJECT
public:
    struct Services {
        std::function<SessionStatus()> status;
        // The answer time of the last ping in milliseconds; NaN when none.
        std::function<double()> lastPingTime;
        // Where the session posts its notices; none: the view never changes.
        std::shared_ptr<NotificationCenter> notifications;
    };

    explicit PingConnectionView(Services services, QWidget* parent = nullptr);

    QPointer<ColoredView> view;
    QPointer<QWidget> imageView;
    QPointer<QLabel> connectionStatus;
    QPointer<QLabel> pingStatus;

    // "43 ms" for 42.6; "..." for NaN.
    static QString pingText(double milliseconds);

    void updatePingText();
    // The state's notice: applied on a later turn of the main queue.
    void updateLabels();
    void pingStatusUpdate() { updatePingText(); }
    void applyConnectionStatus();

    // What the indicator shows now: the frames it cycles (empty while it
    // shows the dot or nothing), played back and forth or not, over the
    // duration in milliseconds.
    const std::vector<QImage>& frames() const { return frames_; }
    bool autoreverses() const { return autoreverses_; }
    int durationMs() const { return durationMs_; }
    bool showsDot() const { return showsDot_; }
    // The frame on screen (an index into frames()).
    int currentFrame() const { return frameSequence_.empty() ? -1 : frameSequence_[step_]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showDisconnectedDot();
    void animateIndicator(std::vector<QImage> images, bool autoreverses, int durationMs);
    void removeIndicator();
    void setStatusText(const char* key, const char* english, const QColor& color);
    void nextFrame();
    void paintIndicator();

    Services services_;
    std::vector<QImage> frames_;
    std::vector<int> frameSequence_;
    std::size_t step_ = 0;
    bool autoreverses_ = false;
    int durationMs_ = 0;
    bool showsDot_ = false;
    QTimer frameTimer_;
    std::vector<ObserverRegistration> observers_;
};

} // namespace quantelo
