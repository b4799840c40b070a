/*
 * Each update derives the first and last visible index from the content's anchored position, hides
 * the items outside that range and spawns those missing at either end. allItems is a gapless run
 * in index order whose front has data index currentItemStartIndex, and the other methods number
 * the items by that rule. Hidden items wait in itemPool for Spawn to take them again. Both roots
 * must be set before RefreshItemCount, which uses them unchecked.
 */
#include "ui/widgets/scroll_list_enhancement.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/game_logic_exception.h"
#include "ui/widgets/template_copy.h"

namespace Game {

namespace {

[[noreturn]] void UnsupportedLayout(ScrollListEnhancement::Layout layout) {
    throw std::invalid_argument("不支持的layout " + std::to_string(static_cast<int>(layout)));
}

// Sets the rectangle's size whatever its anchors stretch over.
void SetSize(rt::RectTransform& rect, const rt::Vector2& size) {
    // Adding the difference leaves the part that comes from the anchors alone: a size delta of
    // -100 that gives 400 becomes 200 for a wanted 700.
    rect.SetSizeDelta(rect.sizeDelta() + size - rect.size());
}

}  // namespace

void ScrollListEnhancement::BindCallback(CreatedCallback onCreated, ItemCallback onShow, ItemCallback onHide) {
    onItemCreated = std::move(onCreated);
    onItemShow = std::move(onShow);
    onItemHide = std::move(onHide);
}

void ScrollListEnhancement::SetRoots(rt::RectTransform* view, rt::RectTransform* content,
                                     rt::RectTransform* itemTemplate) {
    scrollViewRoot = view;
    scrollContentRoot = content;
    listTemplateRectTransform = itemTemplate;
    if (itemTemplate != nullptr) itemTemplate->gameObject()->SetActive(false);
}

void ScrollListEnhancement::Awake() {
    // Covers a template that came from loaded fields and never passed through SetRoots.
    if (rt::RectTransform* t = listTemplateRectTransform.Get()) t->gameObject()->SetActive(false);
}

void ScrollListEnhancement::Update() {
    if (scrollViewRoot && scrollContentRoot) UpdateList();
}

float ScrollListEnhancement::Stride() const {
    switch (layout) {
        case Layout::TopToDown: return itemSize.y + space;
        case Layout::LeftToRight: return itemSize.x + space;
    }
    // An enum variable can hold a number outside its enumerators, so this is reachable.
    UnsupportedLayout(layout);
}

void ScrollListEnhancement::CheckStride() const {
    const float stride = Stride();
    // Written as a negation so that NaN is rejected too. A stride of 0, such as size 100 with
    // space -100, would make the index calculations divide by zero.
    if (!(stride > 0)) {
        throw std::invalid_argument(
            fmt::format("itemSize {0} x {1} with space {2} leaves no room between slots along the layout",
                        itemSize.x, itemSize.y, space));
    }
}

// With size 100, space 10, top padding 20 and y 250, (250 - 20) / 110 gives slot 2. Needs
// itemCount of at least 1, since std::clamp requires ordered bounds; UpdateList returns earlier
// for an empty list.
int ScrollListEnhancement::StartIndex() const {
    const rt::Vector2 p = scrollContentRoot->anchoredPosition();
    const float a = layout == Layout::TopToDown ? p.y - padding.top : -p.x - padding.left;
    const int start = static_cast<int>(std::floor(a / Stride()));
    return std::clamp(start, 0, itemCount - 1);
}

int ScrollListEnhancement::EndIndex() const {
    const rt::Vector2 p = scrollContentRoot->anchoredPosition();
    const rt::Vector2 view = scrollViewRoot->size();
    const float a = layout == Layout::TopToDown ? p.y + view.y - padding.top : view.x - p.x - padding.left;
    // Rounding up takes in one slot past the window's edge: continuing the example with a view
    // height of 300, 530 / 110 gives 5, though slot 5 starts at 570 and the window ends at 550.
    return std::min(itemCount - 1, static_cast<int>(std::ceil(a / Stride())));
}

rt::Vector2 ScrollListEnhancement::ItemPosition(int index) const {
    const auto i = static_cast<float>(index);
    switch (layout) {
        // y is negative because slots run downwards: index 3 with size 100, space 10 and top
        // padding 20 lies at -350.
        case Layout::TopToDown: return {padding.left, -(padding.top + (space + itemSize.y) * i)};
        case Layout::LeftToRight: return {padding.left + (space + itemSize.x) * i, -padding.top};
    }
    UnsupportedLayout(layout);
}

void ScrollListEnhancement::RefreshItemCount(int count) {
    itemCount = std::max(0, count);
    const auto n = static_cast<float>(itemCount);
    const rt::Vector2 view = scrollViewRoot->size();
    rt::RectTransform& content = *scrollContentRoot.Get();
    switch (layout) {
        case Layout::TopToDown:
            SetSize(content, {view.x, padding.top + itemSize.y * n + space * (n - 1) + padding.bottom});
            break;
        case Layout::LeftToRight:
            SetSize(content, {padding.left + itemSize.x * n + space * (n - 1) + padding.right, view.y});
            break;
        default: UnsupportedLayout(layout);
    }
    // Items that stay in the window are kept without a new onItemShow, so changed data behind them
    // needs ForceCallItemShow.
    UpdateList();
}

void ScrollListEnhancement::UpdateList() {
    if (itemCount == 0) {
        int k = currentItemStartIndex;
        for (IItem* item : allItems) {
            Release(item);
            if (onItemHide) onItemHide(item, k);
            ++k;
        }
        allItems.clear();
        return;
    }
    const int start = StartIndex();
    const int end = EndIndex();
    int k = currentItemStartIndex;
    // k numbers the items as they stood before this call, so it advances for removed ones as well,
    // while erase already returns the next element.
    for (auto it = allItems.begin(); it != allItems.end(); ++k) {
        if (k >= start && k <= end) {
            ++it;
            continue;
        }
        IItem* item = *it;
        // Runs while the item is still active and before it can be handed out again from the pool.
        if (onItemHide) onItemHide(item, k);
        it = allItems.erase(it);
        Release(item);
    }
    if (start < currentItemStartIndex) {
        // Goes downwards because each item is pushed to the front: moving the start from 4 to 2
        // adds 3, then 2, and keeps the order.
        for (int i = currentItemStartIndex - 1; i >= start; --i) allItems.push_front(SpawnAt(i));
    }
    currentItemStartIndex = start;
    // Continues after the kept items: with start 4 and items 4 to 7 left, the first new index is
    // 8.
    for (int i = start + static_cast<int>(allItems.size()); i <= end; ++i) allItems.push_back(SpawnAt(i));
}

ScrollListEnhancement::IItem* ScrollListEnhancement::SpawnAt(int index) {
    IItem* item = Spawn();
    item->RootRectTransform()->SetAnchoredPosition(ItemPosition(index));
    // The item is active and at its slot by now, so the owner only has to fill in its content.
    if (onItemShow) onItemShow(item, index);
    return item;
}

ScrollListEnhancement::IItem* ScrollListEnhancement::Spawn() {
    IItem* item = nullptr;
    if (!itemPool.empty()) {
        item = itemPool.back();
        itemPool.pop_back();
    } else {
        rt::RectTransform* original = listTemplateRectTransform.Get();
        rt::GameObject* copy = TemplateCopy::Copy(*original->gameObject(), scrollContentRoot->transform());
        // The copy takes over the template's active flag, and the template is hidden.
        copy->SetActive(true);
        item = copy->GetComponent<IItem>();
        if (item == nullptr) throw GameLogicException("game object " + copy->name() + " have no component: IItem");
        // Runs once per copy, not on reuse from the pool, which suits one-time setup such as
        // attaching listeners.
        if (onItemCreated) onItemCreated(item);
    }
    // Needed for pooled items, which Release switched off.
    item->RootRectTransform()->gameObject()->SetActive(true);
    return item;
}

void ScrollListEnhancement::Release(IItem* item) {
    item->RootRectTransform()->gameObject()->SetActive(false);
    itemPool.push_back(item);
}

void ScrollListEnhancement::ForceCallItemShow() {
    if (!onItemShow) return;
    int k = currentItemStartIndex;
    for (IItem* item : allItems) onItemShow(item, k++);
}

ScrollListEnhancement::IItem* ScrollListEnhancement::GetVisibleItem(int index) const {
    if (index < 0 || index >= static_cast<int>(allItems.size())) return nullptr;
    // `index` counts from the window's front, not from the start of the data, and the list is
    // walked to reach it.
    return *std::next(allItems.begin(), index);
}

}  // namespace Game
