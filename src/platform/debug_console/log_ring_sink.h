#pragma once

#include <spdlog/sinks/base_sink.h>

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The debug console's log view: the last `capacity` lines written through the loggers it is added to
// (rt::LogSinks() reaches every logger of the program), formatted "12:04:05 [engine] [info] text".
// Memory stays bounded: `capacity` slots whose text is cut at kMaxLineBytes (at a UTF-8 character
// boundary, marked with "…"); a full ring overwrites its oldest line. Thread-safe like every spdlog
// sink; readers take the same lock through WithLines.
class LogRingSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    static constexpr std::size_t kMaxLineBytes = 400;

    // The lines kept, oldest first; valid only inside WithLines.
    class Lines {
    public:
        std::size_t size() const { return count_; }
        std::string_view operator[](std::size_t i) const { return slots_[(first_ + i) % slots_.size()]; }

    private:
        friend class LogRingSink;
        Lines(const std::vector<std::string>& slots, std::size_t first, std::size_t count)
            : slots_(slots), first_(first), count_(count) {}
        const std::vector<std::string>& slots_;
        std::size_t first_;
        std::size_t count_;
    };

    // `capacity` lines, at least 1.
    explicit LogRingSink(std::size_t capacity);

    std::size_t capacity() const { return slots_.size(); }

    // Calls `read(lines)` under the sink's lock: `read` must not log.
    template <class Read>
    void WithLines(Read&& read) {
        std::lock_guard<std::mutex> lock(mutex_);
        read(Lines(slots_, first_, count_));
    }
    // A copy of the lines, oldest first.
    std::vector<std::string> Snapshot();

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override;
    void flush_() override {}

private:
    std::vector<std::string> slots_;
    std::size_t first_ = 0;  // slot of the oldest line
    std::size_t count_ = 0;
    spdlog::memory_buf_t formatted_;  // reused, so a warm ring formats without allocating
};

}  // namespace rt
