#pragma once

#include <memory>

namespace rt {

// A request to stop, shared between whoever may ask for it (the source) and the work that looks at it
// (tokens). Work looks at its token only where it says it does; nothing is interrupted. Main thread
// only.
class CancellationToken {
public:
    // A token no one can cancel.
    CancellationToken() = default;

    bool IsCancellationRequested() const { return requested_ != nullptr && *requested_; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<const bool> requested) : requested_(std::move(requested)) {}

    std::shared_ptr<const bool> requested_;
};

class CancellationTokenSource {
public:
    // Every token handed out, before or after, answers true from now on.
    void Cancel() { *requested_ = true; }
    bool IsCancellationRequested() const { return *requested_; }
    CancellationToken Token() const { return CancellationToken(requested_); }

private:
    std::shared_ptr<bool> requested_ = std::make_shared<bool>(false);
};

}  // namespace rt
