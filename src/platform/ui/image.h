#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/rendering/sprite.h"
#include "platform/ui/graphic.h"

namespace rt {

// A sprite over its rectangle, tinted by its colour (alpha included); with no sprite, a quad of its
// colour. Simple stretches the sprite over the rectangle; Sliced keeps the sprite's border at its size
// (border pixels / the sprite's pixelsPerUnit units, shrunk when the rectangle is smaller) and
// stretches the middle; Filled shows the fillAmount part of it horizontally from fillOrigin (progress
// bars), texture cut alike.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillOrigin { Left, Right };

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    Type type() const { return type_; }
    void SetType(Type type);
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin origin);

    // Sizes the rectangle to the sprite's pixels over its pixelsPerUnit.
    void SetNativeSize();

    void PopulateMesh(UiMeshBuilder& builder) override;

    // Files name sprites by path; the asset side installs what turns a path into a sprite. Without a
    // loader, a file naming a sprite fails to load.
    using SpriteLoader = std::function<std::shared_ptr<Sprite>(std::string_view path)>;
    static void SetSpriteLoader(SpriteLoader loader);
    // The sprite a file's `field` names through the installed loader; throws std::invalid_argument
    // (naming the field) without a loader or when the loader finds none. For components whose files
    // name sprites of their own.
    static std::shared_ptr<Sprite> LoadSprite(std::string_view field, const std::string& spritePath);

    // "type" is "simple", "sliced" or "filled"; "fillOrigin" "left" or "right".
    template <class V>
    void VisitFields(V& v) {
        VisitGraphicFields(v);
        std::string spritePath;
        std::string type = TypeName(type_);
        std::string origin = fillOrigin_ == FillOrigin::Left ? "left" : "right";
        v.Field("sprite", spritePath);
        v.Field("type", type);
        v.Field("fillAmount", fillAmount_);
        v.Field("fillOrigin", origin);
        ApplyFileFields(spritePath, type, origin);
    }

private:
    static std::string TypeName(Type type);
    void ApplyFileFields(const std::string& spritePath, const std::string& type, const std::string& origin);
    void AddSliced(UiMeshBuilder& builder, const Rect& r, const Color& color);
    void AddFilled(UiMeshBuilder& builder, const Rect& r, const Color& color);

    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    float fillAmount_ = 1.0f;
    FillOrigin fillOrigin_ = FillOrigin::Left;
};

}  // namespace rt
