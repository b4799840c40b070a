/*
 * Grays labels from the colours saved in Awake, not from their current ones, so graying twice
 * loses nothing.
 */
#include "ui/ui_gray_handler.h"

#include "ui/ui_utility.h"

namespace Game {

void UIGrayHandler::Awake() {
    if (tmpTexts.empty()) return;
    originTextColors.clear();
    // An empty reference still gets a slot, which keeps the indices matched.
    for (const auto& text : tmpTexts) originTextColors.push_back(text ? text->color() : rt::Color{});
}

void UIGrayHandler::SetGray(bool isGray) {
    UIUtility::SetGray(&images, isGray);
    // The second bound leaves labels alone while no colours are saved.
    for (std::size_t i = 0; i < tmpTexts.size() && i < originTextColors.size(); ++i) {
        rt::Text* text = tmpTexts[i].Get();
        if (text == nullptr) continue;
        const rt::Color& c = originTextColors[i];
        if (isGray) {
            // Pure red (1, 0, 0) becomes a gray of 0.299.
            const float y = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
            text->SetColor({y, y, y, c.a});
        } else {
            text->SetColor(c);
        }
    }
}

}  // namespace Game
