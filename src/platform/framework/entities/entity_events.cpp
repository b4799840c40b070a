/*
 * Fills and resets the pooled records that report how a show ended. Each Create takes a record
 * from the reference pool and assigns all its data fields, and the matching Clear sets them back
 * to their defaults. The entity and user data pointers are borrowed, so clearing a record frees
 * neither.
 */
#include "platform/framework/entities/entity_events.h"

#include "platform/framework/reference_pool.h"

namespace rt {

ShowEntitySuccessEventArgs* ShowEntitySuccessEventArgs::Create(Entity* entity, float duration,
                                                               void* userData) {
    auto* e = ReferencePool::Acquire<ShowEntitySuccessEventArgs>();
    e->entity = entity;
    e->duration = duration;
    e->userData = userData;
    return e;
}

// Drops the pointers so that a record waiting in the pool does not refer to an entity that may be
// destroyed meanwhile.
void ShowEntitySuccessEventArgs::Clear() {
    entity = nullptr;
    duration = 0;
    userData = nullptr;
}

ShowEntityFailureEventArgs* ShowEntityFailureEventArgs::Create(int entityId,
                                                               const std::string& entityAssetName,
                                                               const std::string& entityGroupName,
                                                               const std::string& errorMessage,
                                                               void* userData) {
    auto* e = ReferencePool::Acquire<ShowEntityFailureEventArgs>();
    e->entityId = entityId;
    e->entityAssetName = entityAssetName;
    e->entityGroupName = entityGroupName;
    e->errorMessage = errorMessage;
    e->userData = userData;
    return e;
}

// A field added to this class must be reset here and set in Create, or a reused record could carry
// a value from an earlier failure.
void ShowEntityFailureEventArgs::Clear() {
    entityId = 0;
    entityAssetName.clear();
    entityGroupName.clear();
    errorMessage.clear();
    userData = nullptr;
}

}  // namespace rt
