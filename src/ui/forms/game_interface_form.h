#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/rendering/sprite.h"
#include "platform/scene_loader/object_ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/game_ui_form_logic.h"
#include "ui/ui_config.h"
#include "ui/ui_depth.h"

namespace Game {

// The in-level display (depth Common): the current and the next level number and a progress bar with
// one segment per stop of the route, grey until the stop's passenger boards, green while it rides,
// yellow once delivered. Opened at race start, closed when the next level starts loading; each
// opening rebuilds the display from the save record and the route. Nothing in it takes raycasts, so
// touches reach the driving panel under it.
class GameInterfaceForm : public GameUIFormLogic {
public:
    // One progress-bar layout, for a route of a given stop count: its object is the root shown or
    // hidden as a whole, `Slider` its segments in route order.
    class LevelSlider : public rt::Component {
    public:
        rt::GameObject* Root() const { return gameObject(); }
        const std::vector<rt::ObjectRef<rt::Image>>& Slider() const { return slider; }

        template <class V>
        void VisitFields(V& v) {
            v.Field("Slider", slider);
        }

    private:
        std::vector<rt::ObjectRef<rt::Image>> slider;
    };

    static int UniqueId() { return RegisteredFormId<GameInterfaceForm>("GameInterfaceForm", UiDepth::Common); }
    int FormType() const override { return UniqueId(); }

    // Labels: PassLevel + 1 and + 2 (left as they are without a save record). Shows the layout for the
    // route's stop count N (entry N - 1) with every segment grey and remembers N as `index`. Throws
    // std::out_of_range when there is no layout for N (no route, or more stops than layouts).
    void OnOpen(const std::any& userData) override;

    // The passengers of the stop being served have boarded (true: green) or have been delivered
    // (false: yellow); the segment is index - R, R being the stops left, the served one included, so
    // delivery is reported before the stop leaves the list. Nothing when the bus has no route (a crash
    // stripped it).
    void UpdateUI(bool startOrEnd);

    int Index() const { return index; }
    rt::Text* NowLevelText() const { return nowLevelText.Get(); }
    rt::Text* NextLevelText() const { return nextLevelText.Get(); }
    const std::vector<rt::ObjectRef<LevelSlider>>& LevelSliders() const { return levelSlider; }
    const std::shared_ptr<rt::Sprite>& Green() const { return green; }
    const std::shared_ptr<rt::Sprite>& Yellow() const { return yellow; }
    const std::shared_ptr<rt::Sprite>& DefaultColor() const { return defaultColor; }

    // The sprites are named by path ("green", "yellow", "defaultColor").
    template <class V>
    void VisitFields(V& v) {
        GameUIFormLogic::VisitFields(v);
        v.RequiredField("nowLevelText", nowLevelText);
        v.RequiredField("nextLevelText", nextLevelText);
        v.Field("levelSlider", levelSlider);
        std::string greenPath;
        std::string yellowPath;
        std::string defaultPath;
        v.Field("green", greenPath);
        v.Field("yellow", yellowPath);
        v.Field("defaultColor", defaultPath);
        if (!greenPath.empty()) green = rt::Image::LoadSprite("green", greenPath);
        if (!yellowPath.empty()) yellow = rt::Image::LoadSprite("yellow", yellowPath);
        if (!defaultPath.empty()) defaultColor = rt::Image::LoadSprite("defaultColor", defaultPath);
    }

private:
    // Stops left on the player bus's route, the current one included; none without a bus or route.
    static std::optional<int> StopsLeft();
    // Layout number `layout` (from 0); throws std::out_of_range when there is none.
    const LevelSlider& Layout(int layout) const;

    rt::ObjectRef<rt::Text> nowLevelText;
    rt::ObjectRef<rt::Text> nextLevelText;
    std::vector<rt::ObjectRef<LevelSlider>> levelSlider;
    std::shared_ptr<rt::Sprite> green;
    std::shared_ptr<rt::Sprite> yellow;
    std::shared_ptr<rt::Sprite> defaultColor;
    int index = 0;
};

}  // namespace Game
