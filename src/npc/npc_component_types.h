#pragma once

namespace Game {

// Registers the passenger and traffic classes under the type names scene and prefab files use
// ("NpcPeopleEntity", "CarEntity", "CarBaseEntity", "CarElement") and the "NPCCarSetting" setting
// type. Called once at launch, before the first level scene loads; again does nothing.
void RegisterNpcComponentTypes();

}  // namespace Game
