/*
 * Counts ids down atomically; fetch_sub returns the value before the step, giving -1, then -2.
 */
#include "platform/framework/game_event_args.h"

#include <atomic>

namespace rt {

int NextFrameworkEventId() {
    static std::atomic<int> next{-1};
    return next.fetch_sub(1);
}

}  // namespace rt
