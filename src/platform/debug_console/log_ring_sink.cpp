#include "platform/debug_console/log_ring_sink.h"

#include <spdlog/pattern_formatter.h>

#include <algorithm>
#include <memory>

namespace rt {

namespace {

constexpr std::string_view kCutMark = "…";

// `text` without a trailing line break, cut to at most `limit` bytes at a character boundary.
std::string_view Fit(std::string_view text, std::size_t limit, bool& cut) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    cut = text.size() > limit;
    if (!cut) return text;
    std::size_t end = limit;
    // Step back over UTF-8 continuation bytes (10xxxxxx) so no character is split.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

LogRingSink::LogRingSink(std::size_t capacity) : slots_(std::max<std::size_t>(capacity, 1)) {
    set_formatter(std::make_unique<spdlog::pattern_formatter>("%H:%M:%S [%n] [%l] %v"));
}

std::vector<std::string> LogRingSink::Snapshot() {
    std::vector<std::string> copy;
    WithLines([&](const Lines& lines) {
        copy.reserve(lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) copy.emplace_back(lines[i]);
    });
    return copy;
}

void LogRingSink::sink_it_(const spdlog::details::log_msg& msg) {
    formatted_.clear();
    formatter_->format(msg, formatted_);
    bool cut = false;
    const std::string_view text =
        Fit(std::string_view(formatted_.data(), formatted_.size()), kMaxLineBytes - kCutMark.size(), cut);

    std::size_t slot = 0;
    if (count_ < slots_.size()) {
        slot = (first_ + count_) % slots_.size();
        ++count_;
    } else {
        slot = first_;
        first_ = (first_ + 1) % slots_.size();
    }
    // assign keeps the slot's buffer, which never needs more than kMaxLineBytes.
    slots_[slot].assign(text);
    if (cut) slots_[slot].append(kCutMark);
}

}  // namespace rt
