#pragma once

#include <any>
#include <vector>

#include "platform/engine/math.h"
#include "platform/scene_loader/object_ref.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/game_ui_form_logic.h"
#include "ui/ui_config.h"
#include "ui/ui_depth.h"

namespace Game {

// The five-star rating window (depth Common). Each opening starts with no star picked and pops the
// window in from scale 0 to 1 over 0.3 s (out-back ease, game time). Tapping star i picks i + 1 stars;
// the submit label asks for the store page when more than three stars are picked and then closes the
// window; the cancel label closes it. Registered and ready; when to offer it is the caller's choice.
class AppScoreForm : public GameUIFormLogic {
public:
    static constexpr int StarCount = 5;
    static constexpr float PopInSeconds = 0.3f;

    static int UniqueId() { return RegisteredFormId<AppScoreForm>("AppScoreForm", UiDepth::Common); }
    int FormType() const override { return UniqueId(); }

    // Throws GameLogicException "评价窗口的星星数量不正确： n" unless the asset holds exactly five stars;
    // the form is then unusable. Attaches the click listeners once per instance.
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    // Stars 0 .. count - 1 show activeStarColor, the rest deActiveStarColor.
    void SetActiveStarCount(int count);
    // The game's store page opens only through the Android runtime, and this game has no Android build:
    // here the request is only counted (StoreLinkRequests) and nothing opens.
    void OpenStoreLink();

    int CurrentActiveStarCount() const { return currentActiveStarCount; }
    // Store page requests so far (each a no-op on this platform).
    int StoreLinkRequests() const { return storeLinkRequests; }
    rt::RectTransform* WindowRoot() const { return windowRoot.Get(); }
    const std::vector<rt::ObjectRef<rt::Image>>& StarImages() const { return starImages; }
    rt::Text* SubmitText() const { return submitText.Get(); }
    rt::Text* CancelText() const { return cancelText.Get(); }
    const rt::Color& DeActiveStarColor() const { return deActiveStarColor; }
    const rt::Color& ActiveStarColor() const { return activeStarColor; }

    template <class V>
    void VisitFields(V& v) {
        GameUIFormLogic::VisitFields(v);
        v.RequiredField("windowRoot", windowRoot);
        v.Field("starImages", starImages);
        v.RequiredField("submitText", submitText);
        v.RequiredField("cancelText", cancelText);
        v.Field("deActiveStarColor", deActiveStarColor);
        v.Field("activeStarColor", activeStarColor);
    }

private:
    rt::ObjectRef<rt::RectTransform> windowRoot;  // the window that pops in
    std::vector<rt::ObjectRef<rt::Image>> starImages;  // left to right
    rt::ObjectRef<rt::Text> submitText;  // acts as the submit button
    rt::ObjectRef<rt::Text> cancelText;  // acts as the cancel button
    rt::Color deActiveStarColor{1, 1, 1, 1};
    rt::Color activeStarColor{1, 1, 1, 1};
    int currentActiveStarCount = 0;
    int storeLinkRequests = 0;
};

}  // namespace Game
