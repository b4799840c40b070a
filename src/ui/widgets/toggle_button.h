#pragma once

#include <memory>
#include <string>

#include "platform/scene_loader/object_ref.h"
#include "platform/ui_toolkit.h"

namespace Game {

// A button whose icon shows one of two sprites. It keeps no on/off state: the owner calls On or Off
// from its own state. Files name the sprites by path ("onSprite", "offSprite").
class ToggleButton : public rt::Component {
public:
    // The button's target image (null when the button or its target is missing or not an image).
    rt::Image* ButtonImage() const;
    // The button's click event; the button must be set.
    rt::UIEvent<>& OnClick() const;

    // The icon shows onSprite / offSprite.
    void On();
    void Off();

    void SetButton(rt::Button* value) { button = value; }
    void SetToggleIconImage(rt::Image* value) { toggleIconImage = value; }
    void SetSprites(std::shared_ptr<rt::Sprite> on, std::shared_ptr<rt::Sprite> off);

    template <class V>
    void VisitFields(V& v) {
        std::string onPath;
        std::string offPath;
        v.Field("button", button);
        v.Field("toggleIconImage", toggleIconImage);
        v.Field("onSprite", onPath);
        v.Field("offSprite", offPath);
        if (!onPath.empty()) onSprite = rt::Image::LoadSprite("onSprite", onPath);
        if (!offPath.empty()) offSprite = rt::Image::LoadSprite("offSprite", offPath);
    }

private:
    rt::ObjectRef<rt::Button> button;
    rt::ObjectRef<rt::Image> toggleIconImage;
    std::shared_ptr<rt::Sprite> onSprite;
    std::shared_ptr<rt::Sprite> offSprite;
};

}  // namespace Game
