// The uniform random source in [0, 1): seeded from the time of day in play, scripted in tests.
#include "platform/random.h"

#include <chrono>

namespace platform {

UniformRandom::UniformRandom() { reseedFromClock(); }

UniformRandom::UniformRandom(uint64_t seed) : engine_(seed) {}

void UniformRandom::reseedFromClock() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    engine_.seed(static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
}

float UniformRandom::next() {
    // 24 random bits make a single-precision value strictly below 1.
    return static_cast<float>(engine_() >> 40) * (1.0f / 16777216.0f);
}

float ScriptedRandom::next() {
    if (next_ >= values_.size())
        throw ScriptExhausted("scripted random source exhausted: the test scripted " +
                              std::to_string(values_.size()) + " draws and the code asked for more");
    return values_[next_++];
}

}  // namespace platform
