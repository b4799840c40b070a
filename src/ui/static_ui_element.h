#pragma once

#include <any>

#include "platform/engine/component.h"
#include "platform/engine/transform.h"

namespace Game {

class GameUIFormLogic;

// Base of the light elements of a form that follow its lifecycle: the form lists them and calls each
// step in list order (init once per instance, open on every showing, update every frame while open,
// close, and the form's canvas sorting order whenever it changes). The base steps do nothing but
// cache the transform at init.
class StaticUIElement : public rt::Component {
public:
    GameUIFormLogic* OwnerForm() const { return ownerForm; }
    void SetOwnerForm(GameUIFormLogic* form) { ownerForm = form; }
    // Null before OnInit.
    rt::Transform* CacheTransform() const { return cacheTransform; }

    virtual void OnInit(const std::any& userData);
    virtual void OnOpen(const std::any& /*userData*/) {}
    virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    virtual void OnClose() {}
    virtual void OnDepthChanged(int /*sortingOrder*/) {}

private:
    GameUIFormLogic* ownerForm = nullptr;
    rt::Transform* cacheTransform = nullptr;
};

}  // namespace Game
