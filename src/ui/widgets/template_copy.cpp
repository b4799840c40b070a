/*
 * Copy creates an inactive object and CopyInto fills it, recursing through the children. Each
 * component is looked up by its exact class in one shared table of copiers, which add a component
 * to the new object and transfer its settings. Register extends that table, and has to run for a
 * class before a template holding it is copied.
 */
#include "ui/widgets/template_copy.h"

#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "platform/engine/type_name.h"
#include "platform/ui_toolkit.h"
#include "ui/widgets/empty_button.h"
#include "ui/widgets/image_with_uv2.h"

namespace Game {

namespace {

// Holds the settings common to all graphics, so the copiers of images, labels and buttons share
// it.
void CopyGraphic(const rt::Graphic& from, rt::Graphic& to) {
    to.SetColor(from.color());
    to.SetMaterial(from.material());
    to.SetRaycastTarget(from.raycastTarget());
}

void CopyImage(const rt::Image& from, rt::Image& to) {
    CopyGraphic(from, to);
    to.SetSprite(from.sprite());
    to.SetType(from.type());
    to.SetFillAmount(from.fillAmount());
    to.SetFillOrigin(from.fillOrigin());
}

std::unordered_map<std::type_index, std::function<void(const rt::Component&, rt::GameObject&)>>& Copiers() {
    static std::unordered_map<std::type_index, std::function<void(const rt::Component&, rt::GameObject&)>> copiers;
    // The built-in copiers are added on first use, whether that is a registration or a copy.
    if (copiers.empty()) {
        auto add = [](std::type_index type, auto copy) { copiers.emplace(type, std::move(copy)); };
        add(typeid(rt::RectTransform), [](const rt::Component& c, rt::GameObject& object) {
            const auto& from = static_cast<const rt::RectTransform&>(c);
            auto* to = object.AddComponent<rt::RectTransform>();
            to->SetAnchorMin(from.anchorMin());
            to->SetAnchorMax(from.anchorMax());
            to->SetPivot(from.pivot());
            to->SetSizeDelta(from.sizeDelta());
            to->SetAnchoredPosition(from.anchoredPosition());
        });
        add(typeid(rt::Image), [](const rt::Component& c, rt::GameObject& object) {
            CopyImage(static_cast<const rt::Image&>(c), *object.AddComponent<rt::Image>());
        });
        // Needs its own entry although it shares CopyImage: lookup does not fall back to a base
        // class, and the rt::Image copier would create a plain image.
        add(typeid(ImageWithUV2), [](const rt::Component& c, rt::GameObject& object) {
            CopyImage(static_cast<const ImageWithUV2&>(c), *object.AddComponent<ImageWithUV2>());
        });
        add(typeid(EmptyButton), [](const rt::Component& c, rt::GameObject& object) {
            CopyGraphic(static_cast<const EmptyButton&>(c), *object.AddComponent<EmptyButton>());
        });
        add(typeid(rt::Text), [](const rt::Component& c, rt::GameObject& object) {
            const auto& from = static_cast<const rt::Text&>(c);
            auto* to = object.AddComponent<rt::Text>();
            CopyGraphic(from, *to);
            to->SetFont(from.fontPath(), from.fontIndex());
            to->SetFontSize(from.fontSize());
            to->SetAlignment(from.alignment());
            to->SetWrap(from.wrap());
            to->SetLineSpacing(from.lineSpacing());
            to->SetEffect(from.effect(), from.effectColor(), from.effectDistance());
            to->SetText(from.text());
        });
    }
    return copiers;
}

}  // namespace

void TemplateCopy::Add(std::type_index type, AnyCopier copier) {
    // Assignment replaces an existing entry, so registering a class again, even a built-in one,
    // makes the last copier win.
    Copiers()[type] = std::move(copier);
}

rt::GameObject* TemplateCopy::Copy(const rt::GameObject& original, rt::Transform* parent) {
    rt::GameObject* copy = rt::GameObject::Create(original.name(), parent);
    // Must precede CopyInto, or components would wake as they are added, before their settings are
    // copied.
    copy->SetActive(false);
    try {
        CopyInto(original, *copy);
    } catch (...) {
        // A missing copier may show up only after some components or children are done, so the
        // partial copy is destroyed before the error goes on to the caller.
        rt::Object::Destroy(copy);
        throw;
    }
    // The template's own flag is used, not its state in the hierarchy, so a hidden template gives
    // a hidden copy that the caller must activate.
    copy->SetActive(original.activeSelf());
    return copy;
}

void TemplateCopy::CopyInto(const rt::GameObject& original, rt::GameObject& copy) {
    copy.SetTag(original.tag());
    copy.SetLayer(original.layer());
    const rt::Transform& from = *original.transform();
    rt::Transform& to = *copy.transform();
    to.SetLocalPosition(from.localPosition());
    to.SetLocalRotation(from.localRotation());
    to.SetLocalScale(from.localScale());
    for (const std::unique_ptr<rt::Component>& component : original.components()) {
        const rt::Component& source = *component;
        // typeid on a reference to a polymorphic object gives its run-time class, which is the key
        // the copiers are stored under.
        auto found = Copiers().find(typeid(source));
        if (found == Copiers().end()) {
            throw std::logic_error("cannot copy template object " + original.name() + ": no copier for " +
                                   rt::TypeName(typeid(source)));
        }
        found->second(source, copy);
        // Relies on the copier having appended its component last. A copier that adds a second
        // component after its own would have the enabled flag land on the wrong one.
        copy.components().back()->SetEnabled(source.enabled());
    }
    for (const rt::Transform* child : from.children()) {
        rt::GameObject* childCopy = rt::GameObject::Create(child->gameObject()->name(), &to);
        // The child's flag can be set before its contents exist, because the root of the copy is
        // still inactive and keeps everything below it from waking.
        childCopy->SetActive(child->gameObject()->activeSelf());
        // An exception from any depth passes up to Copy, which does the clean-up for the whole
        // tree.
        CopyInto(*child->gameObject(), *childCopy);
    }
}

}  // namespace Game
