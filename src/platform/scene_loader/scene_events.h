#pragma once

#include <string>

#include "platform/framework/game_event_args.h"

namespace rt {

// The scene manager's reports, fired queued on the framework's event manager. Each carries the
// scene's asset path ("Assets/Game/Scene/Level_1_1.scene") and the user data of the request (null
// when the request had none); the event manager returns them to the reference pool after dispatch.

// The scene is built and active; `duration` is the seconds spent reading and building it.
class LoadSceneSuccessEventArgs final : public GameEventArgs {
public:
    static int EventId() { return FrameworkEventId<LoadSceneSuccessEventArgs>(); }
    int Id() const override { return EventId(); }
    static LoadSceneSuccessEventArgs* Create(const std::string& sceneAssetName, float duration,
                                             void* userData);
    void Clear() override;

    std::string sceneAssetName;
    float duration = 0;
    void* userData = nullptr;
};

// The scene could not be read or built; nothing of it is left.
class LoadSceneFailureEventArgs final : public GameEventArgs {
public:
    static int EventId() { return FrameworkEventId<LoadSceneFailureEventArgs>(); }
    int Id() const override { return EventId(); }
    static LoadSceneFailureEventArgs* Create(const std::string& sceneAssetName,
                                             const std::string& errorMessage, void* userData);
    void Clear() override;

    std::string sceneAssetName;
    std::string errorMessage;
    void* userData = nullptr;
};

// Progress of a load in 0 … 1: 0 when requested, 1 once the file has arrived and is being built.
class LoadSceneUpdateEventArgs final : public GameEventArgs {
public:
    static int EventId() { return FrameworkEventId<LoadSceneUpdateEventArgs>(); }
    int Id() const override { return EventId(); }
    static LoadSceneUpdateEventArgs* Create(const std::string& sceneAssetName, float progress,
                                            void* userData);
    void Clear() override;

    std::string sceneAssetName;
    float progress = 0;
    void* userData = nullptr;
};

// The scene is unloaded: its objects are disabled and destroyed at the end of the frame of the request.
class UnloadSceneSuccessEventArgs final : public GameEventArgs {
public:
    static int EventId() { return FrameworkEventId<UnloadSceneSuccessEventArgs>(); }
    int Id() const override { return EventId(); }
    static UnloadSceneSuccessEventArgs* Create(const std::string& sceneAssetName, void* userData);
    void Clear() override;

    std::string sceneAssetName;
    void* userData = nullptr;
};

}  // namespace rt
