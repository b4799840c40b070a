/*
 * Holds the drawable size and the safe area in variables shared by all callers.
 */
#include "platform/engine/screen.h"

namespace rt {

namespace {
int screenWidth = 540;
int screenHeight = 960;
Rect screenSafeArea{0, 0, 540, 960};
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
Rect Screen::safeArea() { return screenSafeArea; }

// Replaces an earlier safe area, so SetSafeArea has to follow SetSize.
void Screen::SetSize(int width, int height) {
    screenWidth = width;
    screenHeight = height;
    screenSafeArea = Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
}

void Screen::SetSafeArea(const Rect& area) { screenSafeArea = area; }

}  // namespace rt
