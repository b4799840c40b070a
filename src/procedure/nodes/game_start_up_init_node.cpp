#include "procedure/nodes/game_start_up_init_node.h"

#include <utility>

#include "procedure/game_start_utility.h"

namespace Game::VisualProcedure {

GameStartUpInitNode::StartUpRoutine GameStartUpInitNode::startUpRoutine;

void GameStartUpInitNode::SetStartUpRoutine(StartUpRoutine routine) {
    startUpRoutine = std::move(routine);
}

void GameStartUpInitNode::OnEnter() {
    StartUp().Forget();
}

rt::Task<void> GameStartUpInitNode::StartUp() {
    const rt::TaskOwner owner = Owner();
    // No culture switch: numbers are formatted and parsed culture-free everywhere (fmt and
    // std::from_chars, under the "C" locale the process starts in). No physics sync switch either:
    // writing a transform moves its body at once, so physics queries always see it.
    if (startUpRoutine) {
        co_await startUpRoutine();
    } else {
        co_await GameStartUtility::StartLoadAsync();
    }
    StopIfGone(owner);
    ExitProcedure(0);
}

}  // namespace Game::VisualProcedure
