#pragma once

#include "platform/framework/framework_component.h"

namespace rt {

// The framework's base settings, read by start-up.
class BaseComponent : public FrameworkComponent {
public:
    // Whether resources load in editor mode, straight from the asset store's source files. Off by default.
    bool EditorResourceMode() const { return m_EditorResourceMode; }
    void SetEditorResourceMode(bool editorResourceMode) { m_EditorResourceMode = editorResourceMode; }

private:
    bool m_EditorResourceMode = false;
};

}  // namespace rt
