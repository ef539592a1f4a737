#pragma once

// The game's labels over the GL view, made as host views and labels and
// added to the GL view (`g_sharedInstanceUIView`).

#include "PlatformLabels.h"

namespace host {
class UIView;
} // namespace host

class HostLabels : public PlatformLabels {
public:
    PlatformLabel* CreateView(const PlatformLabelDesc& desc) override;
    bool AddToGLView(PlatformLabel* view) override;

    /// The host view behind a view this maker made.
    static host::UIView* HostView(PlatformLabel* view);
};

/// Installs the host's maker as the game's.
void InstallHostLabels();
