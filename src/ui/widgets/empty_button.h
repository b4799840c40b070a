#pragma once

#include "platform/ui/ui_mesh_builder.h"
#include "platform/ui_toolkit.h"

namespace Game {

// An invisible hit area: a graphic that adds no quads, so it draws nothing, yet the event system's
// raycasts still hit its rectangle.
class EmptyButton : public rt::Graphic {
public:
    void PopulateMesh(rt::UiMeshBuilder& builder) override;

    template <class V>
    void VisitFields(V& v) {
        VisitGraphicFields(v);
    }
};

}  // namespace Game
