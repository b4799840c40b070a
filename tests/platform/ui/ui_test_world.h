#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/ui_toolkit.h"
#include "support/test_world.h"

namespace test {

// A headless world on the default 540 x 960 screen with helpers that build UI trees: canvases with a
// 1080 x 1920 scaler (so one unit is half a pixel, and canvas point (0, 0) is screen pixel (270, 480)).
class UiTestWorld : public TestWorld {
protected:
    void TearDown() override {
        rt::Screen::SetSize(540, 960);
        TestWorld::TearDown();
    }

    rt::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0, rt::Camera* camera = nullptr) {
        rt::GameObject* object = Spawn(name);
        object->AddComponent<rt::RectTransform>();
        object->AddComponent<rt::CanvasScaler>();
        auto* canvas = object->AddComponent<rt::Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        if (camera != nullptr) canvas->SetWorldCamera(camera);
        return canvas;
    }
    // A centred-anchor rectangle of `size` units at `position` (its centre) under `parent`.
    static rt::RectTransform* MakeRect(rt::Component* parent, const std::string& name, const rt::Vector2& position,
                                       const rt::Vector2& size) {
        rt::GameObject* object = rt::GameObject::Create(name, parent->transform());
        auto* rect = object->AddComponent<rt::RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return rect;
    }
    static rt::Image* MakeImage(rt::Component* parent, const std::string& name, const rt::Vector2& position,
                                const rt::Vector2& size, const rt::Color& color = {1, 1, 1, 1}) {
        rt::RectTransform* rect = MakeRect(parent, name, position, size);
        auto* image = rect->gameObject()->AddComponent<rt::Image>();
        image->SetColor(color);
        return image;
    }
    // Screen pixels of a canvas point on the default screen.
    static rt::Vector2 ScreenOf(const rt::Vector2& canvasPoint) { return canvasPoint * 0.5f + rt::Vector2{270, 480}; }
};

}  // namespace test
