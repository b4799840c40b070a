#include "procedure/nodes/game_start_up_init_node.h"

#include "procedure/game_start_utility.h"

namespace Game::VisualProcedure {

void GameStartUpInitNode::OnEnter() {
    StartUp().Forget();
}

rt::Task<void> GameStartUpInitNode::StartUp() {
    const rt::TaskOwner owner = Owner();
    // No culture switch: numbers are formatted and parsed culture-free everywhere (fmt and
    // std::from_chars, under the "C" locale the process starts in). No physics sync switch either:
    // writing a transform moves its body at once, so physics queries always see it.
    co_await GameStartUtility::StartLoadAsync();
    StopIfGone(owner);
    ExitProcedure(0);
}

}  // namespace Game::VisualProcedure
