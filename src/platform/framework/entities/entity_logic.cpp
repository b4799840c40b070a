/*
 * Supplies the default behaviour of an entity's logic: it remembers the shell and parent at
 * OnInit, then switches the object on and off as it is shown and hidden. An override that skips
 * the base hook must do that work itself.
 */
#include "platform/framework/entities/entity_logic.h"

#include "platform/engine/game_object.h"
#include "platform/framework/entities/entity.h"

namespace rt {

bool EntityLogic::Visible() const {
    return gameObject() != nullptr && gameObject()->activeSelf();
}

void EntityLogic::SetVisible(bool visible) {
    if (gameObject() != nullptr) gameObject()->SetActive(visible);
}

Transform* EntityLogic::OriginalTransform() const {
    GameObject* parent = originalParent_.Get();
    return parent != nullptr ? parent->transform() : nullptr;
}

void EntityLogic::OnInit(void* /*userData*/) {
    if (gameObject() == nullptr) return;
    if (cachedTransform_ == nullptr) cachedTransform_ = transform();
    entity_ = gameObject()->GetComponent<Entity>();
    Transform* parent = cachedTransform_->parent();
    // Held weakly through the parent's object, so OriginalTransform gives null once that parent is
    // destroyed.
    originalParent_ = parent != nullptr ? parent->gameObject() : nullptr;
}

void EntityLogic::OnShow(void* /*userData*/) {
    available_ = true;
    SetVisible(true);
}

void EntityLogic::OnHide(bool /*isShutdown*/, void* /*userData*/) {
    // The object is switched off while the logic still counts as available; OnShow sets the two in
    // the matching order.
    SetVisible(false);
    available_ = false;
}

}  // namespace rt
