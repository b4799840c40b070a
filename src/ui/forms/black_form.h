#pragma once

#include <any>

#include "platform/engine/game_object.h"
#include "platform/scene_loader/object_ref.h"
#include "platform/ui/image.h"
#include "ui/game_ui_form_logic.h"
#include "ui/ui_config.h"
#include "ui/ui_depth.h"

namespace Game {

// The full-screen black mask over everything (depth Highest) and the full-screen block that swallows
// all pointer input while active. Opened once at start-up and never closed; both are off after it
// opens. Fades run on the tweening facility's default ease in game time; showing stops a fade-out
// (whose end would hide the image) and hiding stops a fade-in.
class BlackForm : public GameUIFormLogic {
public:
    static int UniqueId() { return RegisteredFormId<BlackForm>("BlackForm", UiDepth::Highest); }
    int FormType() const override { return UniqueId(); }

    void OnOpen(const std::any& userData) override;

    // Seconds; 0 or less is at once.
    void ShowBlackMask(float duration);
    // Seconds; 0 or less hides the image at once without touching its colour.
    void HideBlackMask(float duration);
    void EnableBlock(bool isEnable);

    rt::Image* BlackImage() const { return blackImage.Get(); }
    rt::GameObject* Block() const { return block.Get(); }

    template <class V>
    void VisitFields(V& v) {
        GameUIFormLogic::VisitFields(v);
        v.RequiredField("blackImage", blackImage);
        v.RequiredField("block", block);
    }

private:
    rt::ObjectRef<rt::Image> blackImage;
    rt::ObjectRef<rt::GameObject> block;
};

}  // namespace Game
