#pragma once

#include "platform/framework/reference_pool.h"

namespace rt {

// Base of every event carried by the event manager and the entity-local event pools. An event class
// is named by its id (every instance answers the same one); instances are recycled through the
// reference pool, so Clear() must drop whatever the event points at.
class GameEventArgs : public IReference {
public:
    virtual int Id() const = 0;
};

// Draws the next id for one of the framework's own event classes. These ids count down from -1, so
// they never meet the game's class ids, which count up from 0.
int NextFrameworkEventId();

// The id of the framework's event class T, drawn on its first use.
template <class T>
int FrameworkEventId() {
    static const int id = NextFrameworkEventId();
    return id;
}

}  // namespace rt
