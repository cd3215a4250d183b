#pragma once

// File modes that bind the calling thread as they bind any user, in a test
// that may run as root or as a user: while a FileModesBind lives, the thread
// has given up the capabilities that pass over file permissions
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER), so that a file of
// mode 000 cannot be read, nor a folder of mode 0555 written, even by its
// owner. A user's process holds none of them and loses nothing; root's gets
// them back at the end. No other user is needed, so the test holds in any
// temp folder, a private one (mode 0700) too. Capabilities are the thread's:
// what the test does on another thread is not bound.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quantelo::test {

class FileModesBind {
public:
    FileModesBind() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (::syscall(SYS_capget, &header_, kept_) != 0) {
            return;
        }
        __user_cap_data_struct lowered[2] = {kept_[0], kept_[1]};
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
            lowered[capability / 32].effective &= ~(1U << (capability % 32));
        }
        bound_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~FileModesBind() {
        if (bound_) {
            ::syscall(SYS_capset, &header_, kept_);
        }
    }
    FileModesBind(const FileModesBind&) = delete;
    FileModesBind& operator=(const FileModesBind&) = delete;

    // Whether the modes bind now: false only when the capabilities could
    // not be given up.
    bool bound() const { return bound_; }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct kept_[2]{};
    bool bound_ = false;
};

} // namespace quantelo::test
