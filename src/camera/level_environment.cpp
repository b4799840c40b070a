/*
 * Enabling the component copies its whole settings block over the installed pipeline's
 * environment.
 */
#include "camera/level_environment.h"

#include "platform/rendering/render_pipeline.h"

namespace Game {

void LevelEnvironment::OnEnable() {
    if (rt::RenderPipeline* pipeline = rt::RenderPipeline::Get()) pipeline->environment() = settings_;
}

}  // namespace Game
