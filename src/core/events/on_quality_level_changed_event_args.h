#pragma once

#include "core/unique_id_generator.h"
#include "platform/framework/game_event_args.h"
#include "platform/framework/reference_pool.h"

namespace Game {

// The quality setting's configuration record (QualitySetting::QualityConfig names the same class).
class QualityConfig;

// Fired by the quality system after it has applied a quality level.
class OnQualityLevelChangedEventArgs final : public rt::GameEventArgs {
public:
    static int UniqueId() { return ClassId<OnQualityLevelChangedEventArgs>(); }
    int Id() const override { return UniqueId(); }

    static OnQualityLevelChangedEventArgs* Create(int qualityLevel,
                                                  const Game::QualityConfig* qualityConfig) {
        auto* e = rt::ReferencePool::Acquire<OnQualityLevelChangedEventArgs>();
        e->qualityLevel = qualityLevel;
        e->qualityConfig = qualityConfig;
        return e;
    }

    int QualityLevel() const { return qualityLevel; }
    // The applied configuration, owned by the quality setting.
    const Game::QualityConfig* QualityConfig() const { return qualityConfig; }

    // Drops the configuration only; the level is a plain value.
    void Clear() override { qualityConfig = nullptr; }

private:
    int qualityLevel = 0;
    const Game::QualityConfig* qualityConfig = nullptr;
};

}  // namespace Game
