#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/rendering/sprite.h"
#include "platform/scene_loader/object_ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/game_ui_form_logic.h"
#include "ui/sprite_list_field.h"
#include "ui/ui_config.h"
#include "ui/ui_depth.h"

namespace Game {

// The screen between levels while the bus waits at the start (depth Common): "LEVEL n", the city's
// name and flag, the next city's flag, and one marker per stage of the city (finished, the one about to
// be played, ahead). Everything shown is rebuilt from the save record at each opening. The race's first
// touch lands on the driving panel below, so the asset's graphics take no pointer hits.
//
// The asset holds one name and one flag per city (city 1 first) and one marker per stage; a save
// position outside those lists fails the open step with std::out_of_range. Needs GameDataSystem and the
// loaded GameSetting (GameLogicException otherwise).
class HomeForm : public GameUIFormLogic {
public:
    static int UniqueId() { return RegisteredFormId<HomeForm>("HomeForm", UiDepth::Common); }
    int FormType() const override { return UniqueId(); }

    void OnOpen(const std::any& userData) override;

    rt::Text* LevelText() const { return levelText.Get(); }
    rt::Text* CityNameText() const { return cityNameText.Get(); }
    const std::vector<rt::ObjectRef<rt::Image>>& LevelProgress() const { return levelProgress; }
    const rt::Color& ProgressDefault() const { return progressDefault; }
    const rt::Color& ProgressNow() const { return progressNow; }
    const rt::Color& ProgressPass() const { return progressPass; }
    rt::GameObject* TouchArea() const { return touchArea.Get(); }
    rt::Image* NowNationalFlag() const { return nowNationalFlag.Get(); }
    rt::Image* NextNationalFlag() const { return nextNationalFlag.Get(); }
    const std::vector<std::shared_ptr<rt::Sprite>>& NationalFlagSprite() const { return nationalFlagSprite; }
    const std::vector<std::string>& Country() const { return country; }

    template <class V>
    void VisitFields(V& v) {
        GameUIFormLogic::VisitFields(v);
        v.RequiredField("levelText", levelText);
        v.RequiredField("cityNameText", cityNameText);
        v.Field("levelProgress", levelProgress);
        v.Field("progressDefault", progressDefault);
        v.Field("progressNow", progressNow);
        v.Field("progressPass", progressPass);
        v.RequiredField("touchArea", touchArea);
        v.RequiredField("nowNationalFlag", nowNationalFlag);
        v.RequiredField("nextNationalFlag", nextNationalFlag);
        SpriteListField(v, "nationalFlagSprite", nationalFlagSprite);
        v.Field("country", country);
    }

private:
    rt::ObjectRef<rt::Text> levelText;
    rt::ObjectRef<rt::Text> cityNameText;
    std::vector<rt::ObjectRef<rt::Image>> levelProgress;  // stage markers, stage 1 first
    rt::Color progressDefault{1, 1, 1, 1};                 // a stage still ahead
    rt::Color progressNow{1, 1, 1, 1};                     // the stage about to be played
    rt::Color progressPass{1, 1, 1, 1};                    // a finished stage
    rt::ObjectRef<rt::GameObject> touchArea;               // in the asset; the code does not use it
    rt::ObjectRef<rt::Image> nowNationalFlag;
    rt::ObjectRef<rt::Image> nextNationalFlag;
    std::vector<std::shared_ptr<rt::Sprite>> nationalFlagSprite;  // per city, city 1 first
    std::vector<std::string> country;                             // city names, city 1 first
};

}  // namespace Game
