#pragma once

#include <string>

namespace Game::App {

// Picks the frame a --screenshot run keeps and writes it. The frame kept is the first whose end on
// the simulated clock reaches `atSeconds` within half a frame, so `--at 0.5 --frame-dt 1/60` keeps
// frame 30 whatever rounding the clock gathered.
class ScreenshotCapture {
public:
    ScreenshotCapture(std::string path, double atSeconds) : path_(std::move(path)), at_(atSeconds) {}

    const std::string& path() const { return path_; }
    // Whether the frame that will end at `frameEndSeconds` after `frameDelta` seconds is the one.
    bool IsDue(double frameEndSeconds, double frameDelta) const {
        return frameEndSeconds + frameDelta * 0.5 > at_;
    }

    // Reads the frame the installed render pipeline just drew and writes it as a PNG. Throws
    // std::runtime_error naming the file when there is no image or it cannot be written.
    void Write() const;

private:
    std::string path_;
    double at_;
};

}  // namespace Game::App
