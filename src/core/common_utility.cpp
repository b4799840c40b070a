/*
 * Answers questions about the screen's shape, fits a camera's viewport to it, tells the time in
 * Unix seconds and forwards coroutine calls to CoroutineSystem. The viewport and scale helpers
 * rest on the same 9:16 test, so they agree on which screens are wide. The only state defined here
 * is the optional clock start, which switches UtcNow between the engine's time and the system
 * clock.
 */
#include "core/common_utility.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "core/coroutine_system.h"
#include "core/extension_utility.h"
#include "platform/engine/screen.h"
#include "platform/engine/time.h"
#include "platform/rendering/camera.h"

namespace Game {

std::optional<double> CommonUtility::utcStart;

namespace {

constexpr float kPortraitAspect = 0.5625f;  // 9:16

// Equal up to float rounding, scaled to the operands' size.
bool Approximately(float a, float b) {
    // The relative part rules at screen sizes: for 1080 it is about 0.001, so a safe area one
    // pixel short already counts as different. The epsilon floor takes over when both operands are
    // below about 0.95, and keeps two zeros equal under the strict comparison.
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::epsilon() * 8);
    return std::fabs(b - a) < tolerance;
}

}  // namespace

bool CommonUtility::IsWidthScreen() {
    // The casts keep the fraction that integer division would drop. The comparison is strict, so
    // 1080 x 1920, exactly 0.5625, is not wide.
    return static_cast<float>(rt::Screen::width()) / static_cast<float>(rt::Screen::height()) >
           kPortraitAspect;
}

float CommonUtility::WidthScreenWidthScale() {
    if (!IsWidthScreen()) return 1;
    // On 1920 x 1080 the column is 1080 * 0.5625 = 607.5 pixels wide, giving 607.5 / 1920, about
    // 0.316.
    return static_cast<float>(rt::Screen::height()) * kPortraitAspect /
           static_cast<float>(rt::Screen::width());
}

bool CommonUtility::ScreenHaveNotch() {
    const rt::Rect safeArea = rt::Screen::safeArea();
    return !Approximately(safeArea.width, static_cast<float>(rt::Screen::width())) ||
           !Approximately(safeArea.height, static_cast<float>(rt::Screen::height()));
}

void CommonUtility::CameraRectAdapte(rt::Camera* c) {
    if (c == nullptr || !IsWidthScreen()) return;
    const float s = WidthScreenWidthScale();
    // Half of the unused width goes to the left: a scale of 0.316 starts the column at about
    // 0.342.
    c->SetRect(rt::Rect{(1 - s) * 0.5f, 0, s, 1});
}

void CommonUtility::RestoreCameraRect(rt::Camera* c) {
    if (c != nullptr) c->SetRect(rt::Rect{0, 0, 1, 1});
}

void CommonUtility::Clear(rt::RenderTexture* renderTexture) {
    ExtensionUtility::SetColor(renderTexture, rt::Color{0, 0, 0, 0});
}

double CommonUtility::UtcNow() {
    // Rounding comes after the sum, so a fraction in the start counts: 100.6 plus 0.5 elapsed
    // seconds gives 101.
    if (utcStart) return std::floor(*utcStart + rt::Time::unscaledTime());
    auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    return static_cast<double>(now.time_since_epoch().count());
}

void CommonUtility::SetUtcStart(std::optional<double> unixSeconds) {
    utcStart = unixSeconds;
}

bool CommonUtility::RandomBoolean() {
    return rt::Random::value() > 0.5f;
}

rt::RoutineHandle CommonUtility::StartCoroutine(rt::Routine iEnumerator) {
    CoroutineSystem* system = CoroutineSystem::Get();
    return system != nullptr ? system->StartCoroutine(std::move(iEnumerator)) : rt::RoutineHandle();
}

void CommonUtility::StopCoroutine(const rt::RoutineHandle& iEnumerator) {
    if (CoroutineSystem* system = CoroutineSystem::Get()) system->StopCoroutine(iEnumerator);
}

void CommonUtility::BindTarget(const rt::RoutineHandle& iEnumerator, rt::GameObject* target) {
    if (CoroutineSystem* system = CoroutineSystem::Get()) system->BindTarget(iEnumerator, target);
}

void CommonUtility::KillCoroutine(rt::GameObject* target) {
    if (CoroutineSystem* system = CoroutineSystem::Get()) system->Kill(target);
}

int CommonUtility::CombineHashCodes(int h1, int h2) {
    // Unsigned, so the multiplication wraps as the 32-bit hash expects instead of overflowing.
    const auto combined = (static_cast<std::uint32_t>(h1) * 33u) ^ static_cast<std::uint32_t>(h2);
    // For example, 1 and 2 give 33 ^ 2 = 35; swapping them gives 66 ^ 1 = 67, so order matters.
    return static_cast<int>(combined);
}

std::string_view CommonUtility::GetPlaceSuffix(int place) {
    switch (place) {
        case 1:
            return "st";
        case 2:
            return "nd";
        case 3:
            return "rd";
        default:
            return "th";
    }
}

}  // namespace Game
