/*
 * Holds the static list of enabled canvases, their version counter and their draw order. The
 * destructor unregisters, so the list keeps no destroyed source.
 */
#include "platform/rendering/ui_draw_list.h"

#include <algorithm>

namespace rt {

namespace {

std::vector<UiDrawSource*>& Sources() {
    static std::vector<UiDrawSource*> sources;
    return sources;
}

unsigned NextUiVersion() {
    static unsigned next = 0;
    return ++next;
}

}  // namespace

UiDrawSource::UiDrawSource() : version_(NextUiVersion()) {}

UiDrawSource::~UiDrawSource() {
    Unregister();
}

const std::vector<UiDrawSource*>& UiDrawSource::All() {
    return Sources();
}

void UiDrawSource::Register() {
    // The flag makes repeated calls harmless and prevents duplicates, which would draw a canvas
    // twice.
    if (registered_) return;
    Sources().push_back(this);
    registered_ = true;
}

void UiDrawSource::Unregister() {
    if (!registered_) return;
    std::erase(Sources(), this);
    registered_ = false;
}

void UiDrawSource::MarkRebuilt() {
    version_ = NextUiVersion();
}

bool UiDrawsBefore(const UiDrawSource* a, const UiDrawSource* b) {
    // Order 0 draws before order 1; at equal order, distance 10 draws before 5.
    if (a->drawSortingOrder() != b->drawSortingOrder()) return a->drawSortingOrder() < b->drawSortingOrder();
    return a->drawPlaneDistance() > b->drawPlaneDistance();
}

}  // namespace rt
