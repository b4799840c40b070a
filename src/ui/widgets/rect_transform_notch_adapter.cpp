/*
 * Fits a panel to the safe area by stretching its anchors over the parent and then setting edge
 * offsets.
 */
#include "ui/widgets/rect_transform_notch_adapter.h"

#include "core/common_utility.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen.h"
#include "platform/ui/rect_transform.h"

namespace Game {

void RectTransformNotchAdapter::Awake() {
    if (!CommonUtility::ScreenHaveNotch()) return;
    auto* rect = gameObject()->GetComponent<rt::RectTransform>();
    if (rect == nullptr) return;
    const rt::Rect safeArea = rt::Screen::safeArea();
    const auto screenHeight = static_cast<float>(rt::Screen::height());
    // Anchors go first, since the scale below reads the stretched height.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    // Units of the stretched rectangle (its size delta kept) per screen pixel.
    const float k = rect->rect().height / screenHeight;
    // With k 0.5, screen height 2000 and a safe area at y 60 of height 1800, the insets are 30
    // below and 70 above.
    rect->SetOffsetMin({0, safeArea.y * k});
    rect->SetOffsetMax({0, -k * (screenHeight - safeArea.height - safeArea.y)});
}

}  // namespace Game
