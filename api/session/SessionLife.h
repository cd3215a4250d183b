#pragma once

#include "foundation/concurrency/Mutex.h"

#include <condition_variable>

namespace quantelo {

// Whether a session still lives, for work that may outlive it on threads the
// session does not wait for (the history queue, a chart series' own queue, a
// release queue). A use holds the session for as long as it lasts; the
// session's end waits for the uses under way and lets none begin after it. A
// use must not wait for the thread that ends the session.
class SessionLife {
public:
    // Holds the session while it lives; false, holding nothing, once it has
    // begun to end.
    class Use {
    public:
        Use(Use&& other) noexcept;
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
        Use& operator=(Use&&) = delete;
        ~Use();
        explicit operator bool() const { return life_ != nullptr; }

    private:
        friend class SessionLife;
        explicit Use(const SessionLife* life) : life_(life) {}
        const SessionLife* life_;
    };

    SessionLife() = default;
    SessionLife(const SessionLife&) = delete;
    SessionLife& operator=(const SessionLife&) = delete;

    Use use() const;
    // Called by the session as it begins to go: returns once no use lasts.
    void end();

private:
    void release() const;

    mutable Mutex mutex_;
    mutable std::condition_variable released_;
    bool ended_ GUARDED_BY(mutex_) = false;
    mutable int uses_ GUARDED_BY(mutex_) = 0;
};

} // namespace quantelo
