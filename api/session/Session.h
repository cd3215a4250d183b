#pragma once

#include "session/ICommonSettings.h"

#include <memory>
#include <mutex>

namespace quantelo {

class AlgorithmBox;
// The library's root object, reached through SessionShared(). This is the part of
// it that the foundation needs; the connection and the stores hang off it later.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The common settings. Read on every call that needs a flag; never cached.
    std::shared_ptr<const ICommonSettings> settings() const;
    // The application installs its settings object here; nullptr restores the
    // library's default PlugSettings.
    void setSettings(std::shared_ptr<const ICommonSettings> settings);

    // The store of market-scanner algorithm results and listeners.
    AlgorithmBox& algorithmBox() const;

private:
    mutable std::mutex settingsMutex_;
    std::shared_ptr<const ICommonSettings> settings_;
    const std::unique_ptr<AlgorithmBox> algorithmBox_;
};

// The process-wide session, created on first use; never fails.
Session& SessionShared();

} // namespace quantelo
