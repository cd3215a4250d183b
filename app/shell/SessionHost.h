#pragma once

// The owner of the application's session: it makes the session's queues, the
// library's Session over them and the session's platform services, and
// destroys them in order (the session stopped and its trade queue passed,
// then the session, then the queues). The shell makes one per run
// (runApplication) and hands its session to the application root; a test
// that runs the shell makes its own, and two hosts are two sessions that
// never see each other's data.
//
// Main thread.

#include <memory>

namespace quantelo {

class NotificationCenter;
class Session;
class SessionQueues;

class SessionHost {
public:
    // The session posts on `notifications` (a centre of its own when none is
    // handed); the run's one session is handed the process's centre, where
    // the process-wide announcements (branding, certificates) go too.
    explicit SessionHost(std::shared_ptr<NotificationCenter> notifications = nullptr);
    ~SessionHost();
    SessionHost(const SessionHost&) = delete;
    SessionHost& operator=(const SessionHost&) = delete;

    // The session of this host: what the shell reads (as SessionShared()).
    Session& session() const { return *session_; }
    const SessionQueues& queues() const { return *queues_; }

private:
    const std::shared_ptr<const SessionQueues> queues_;
    std::unique_ptr<Session> session_;
};

} // namespace quantelo
