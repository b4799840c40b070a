#pragma once

#include "platform/engine/component.h"
#include "platform/rendering/render_pipeline_settings.h"

namespace Game {

// A level scene's sky, ambient light and fog, so each city looks like itself. When enabled it writes
// its settings into the installed render pipeline's environment (nothing without a pipeline); the next
// level's environment replaces them. Scene component; its fields are the environment's.
class LevelEnvironment : public rt::Component {
public:
    const rt::EnvironmentSettings& settings() const { return settings_; }

    template <class V>
    void VisitFields(V& v) {
        settings_.VisitFields(v);
    }

protected:
    void OnEnable() override;

private:
    rt::EnvironmentSettings settings_;
};

}  // namespace Game
