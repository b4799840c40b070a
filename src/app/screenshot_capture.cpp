/*
 * Turns the frame just drawn into a PNG file, reporting a missing image or a failed write as a
 * runtime error that names the file.
 */
#include "app/screenshot_capture.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/rendering/gl/png_writer.h"
#include "platform/rendering/render_pipeline.h"

namespace Game::App {

void ScreenshotCapture::Write() const {
    rt::RenderPipeline* pipeline = rt::RenderPipeline::Get();
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    // The null test comes first, so the backend is asked for pixels only when a pipeline is
    // installed.
    if (pipeline == nullptr || !pipeline->backend().ReadScreenPixels(rgba, width, height)) {
        throw std::runtime_error(fmt::format("cannot write the screenshot {0}: nothing was drawn", path_));
    }
    try {
        rt::WritePng(path_, rgba, width, height);
    } catch (const std::exception& e) {
        throw std::runtime_error(fmt::format("cannot write the screenshot {0}: {1}", path_, e.what()));
    }
    spdlog::info("screenshot {0} ({1}x{2})", path_, width, height);
}

}  // namespace Game::App
