#pragma once

#include <functional>
#include <list>
#include <vector>

#include "platform/scene_loader/object_ref.h"
#include "platform/ui_toolkit.h"

namespace Game {

// Turns a scroll view into a virtualised list: only the items inside the visible window exist as
// shown objects; items leaving it are hidden into a pool (last in, first out), items entering it come
// from the pool or are copied from the template under the content, and are placed at their slot. The
// owner gives the item count and fills items through the shown callback. One-dimensional, top to
// bottom or left to right, uniform item size, padding and spacing (all in the content's units).
//
// The content's anchored position is the scroll offset: y grows as a top-to-bottom list scrolls down,
// x falls as a left-to-right one scrolls right. The list follows it every frame (update phase) and at
// once when the count is refreshed. The template is hidden when the component wakes; its copies are
// made with TemplateCopy, so the item component's class needs a registered copier.
class ScrollListEnhancement : public rt::Component {
public:
    enum class Layout { TopToDown = 0, LeftToRight = 1 };

    struct Padding {
        float left = 0;
        float top = 0;
        float right = 0;
        float bottom = 0;

        template <class V>
        void VisitFields(V& v) {
            v.Field("left", left);
            v.Field("top", top);
            v.Field("right", right);
            v.Field("bottom", bottom);
        }
    };

    // What an item's component implements: the root rectangle placed at the item's slot.
    class IItem {
    public:
        virtual ~IItem() = default;
        virtual rt::RectTransform* RootRectTransform() const = 0;
    };

    using CreatedCallback = std::function<void(IItem* item)>;
    using ItemCallback = std::function<void(IItem* item, int index)>;

    // Any callback may be empty.
    void BindCallback(CreatedCallback onCreated, ItemCallback onShow, ItemCallback onHide);
    // Sets the count (negative counts as 0), resizes the content to hold it and updates at once.
    void RefreshItemCount(int count);
    // onItemShow again for every visible item with its index, after the owner's data changed.
    void ForceCallItemShow();
    // The item at `index` within the visible window (0 = first visible), or null.
    IItem* GetVisibleItem(int index) const;
    const std::list<IItem*>& AllItems() const { return allItems; }
    int CurrentItemStartIndex() const { return currentItemStartIndex; }

    void SetRoots(rt::RectTransform* view, rt::RectTransform* content, rt::RectTransform* itemTemplate);

    // "layout" is 0 (top to bottom) or 1 (left to right); "padding" an object of the four sides. The
    // three rectangles are required. Items must take room along the layout (the item's size there
    // plus "space" above 0), or no slot could be told from the next: such a list fails the load.
    template <class V>
    void VisitFields(V& v) {
        v.Field("itemSize", itemSize);
        v.Field("layout", layout);
        v.Field("padding", padding);
        v.Field("space", space);
        v.RequiredField("scrollViewRoot", scrollViewRoot);
        v.RequiredField("scrollContentRoot", scrollContentRoot);
        v.RequiredField("listTemplateRectTransform", listTemplateRectTransform);
        CheckStride();
    }

    rt::Vector2 itemSize{100, 100};
    Layout layout = Layout::TopToDown;
    Padding padding;
    float space = 0;

protected:
    void Awake() override;
    void Update() override;

private:
    // The first and last data index the window covers (the last may fall below the first).
    int StartIndex() const;
    int EndIndex() const;
    rt::Vector2 ItemPosition(int index) const;
    // Item size plus spacing along the list; throws for a layout it does not know.
    float Stride() const;
    // Throws std::invalid_argument when slots along the layout would not advance.
    void CheckStride() const;
    void UpdateList();
    IItem* Spawn();
    void Release(IItem* item);
    IItem* SpawnAt(int index);

    rt::ObjectRef<rt::RectTransform> scrollViewRoot;
    rt::ObjectRef<rt::RectTransform> scrollContentRoot;
    rt::ObjectRef<rt::RectTransform> listTemplateRectTransform;
    int itemCount = 0;
    std::list<IItem*> allItems;
    std::vector<IItem*> itemPool;
    int currentItemStartIndex = 0;
    CreatedCallback onItemCreated;
    ItemCallback onItemShow;
    ItemCallback onItemHide;
};

}  // namespace Game
