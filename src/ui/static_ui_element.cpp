/*
 * Stores the transform at init; an override that skips this step leaves CacheTransform() null.
 */
#include "ui/static_ui_element.h"

namespace Game {

void StaticUIElement::OnInit(const std::any& /*userData*/) {
    cacheTransform = transform();
}

}  // namespace Game
