#pragma once

namespace Game {

// Hands out class ids to systems, entity components, UI forms and game events. Ids are unique
// across those kinds within one run, depend on first-use order and are never stored.
class UniqueIdGenerator {
public:
    // Returns the current value, then increments it.
    static int GetUniqueId();

private:
    static int id;
};

// The class id of T, drawn on first use. Every class that needs one returns ClassId<Self>() from
// its `UniqueId` accessor, so no id is drawn during static initialisation.
template <class T>
int ClassId() {
    static const int id = UniqueIdGenerator::GetUniqueId();
    return id;
}

}  // namespace Game
