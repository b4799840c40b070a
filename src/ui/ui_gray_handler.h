#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/scene_loader/object_ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Game {

// Grays a widget out and back: its images take the shared gray material, its labels a gray of the
// colours they had when this component awoke (luma 0.299 r + 0.587 g + 0.114 b, alpha kept), and
// get exactly those colours back.
class UIGrayHandler : public rt::Component {
public:
    const std::vector<rt::ObjectRef<rt::Image>>& Images() const { return images; }
    const std::vector<rt::ObjectRef<rt::Text>>& TMPTexts() const { return tmpTexts; }

    void SetGray(bool isGray);

    template <class V>
    void VisitFields(V& v) {
        v.Field("images", images);
        v.Field("tmpTexts", tmpTexts);
    }

protected:
    void Awake() override;

private:
    std::vector<rt::ObjectRef<rt::Image>> images;
    std::vector<rt::ObjectRef<rt::Text>> tmpTexts;
    std::vector<rt::Color> originTextColors;  // one per label, same index
};

}  // namespace Game
