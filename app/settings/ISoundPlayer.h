#pragma once

#include <string>

namespace quantelo {

// Plays one of the application's sound resources by name ("order", "intro"…).
// Nothing queues or stops sounds: each call starts the sound once. Main thread.
class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    virtual void play(const std::string& resource) = 0;
};

} // namespace quantelo
