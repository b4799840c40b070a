/*
 * Gives each event name that ReportEventSystem hands to EventWriter::StartWrite a single spelling.
 * The texts are compile-time constants, so they can be used during start-up in whatever order;
 * editing one changes the key the back end receives.
 */
#pragma once

namespace Game {

// Names of the analytics events; the back end keys on them.
class ReportEventName {
public:
    static constexpr const char* Register = "qrt_pub_progress_res";
    static constexpr const char* StartLoadingTime = "qrt_pub_progress_startloading";
    static constexpr const char* LevelLoadingTime = "qrt_pub_progress_levelloading";
    static constexpr const char* StartGame = "qrt_pub_progress_start";
    static constexpr const char* GamResult = "qrt_pub_progress_result";
    static constexpr const char* GameFinish = "qrt_pub_progress_finish";
    static constexpr const char* LevelAction = "qrt_pri_progress_action";
    static constexpr const char* LevelTap = "qrt_pri_progress_tap";
};

}  // namespace Game
