/*
 * Builds host views from the game's label descriptions and wraps each in an object the game can
 * drive through its own label interface. The wrapper owns the host view, and HostView gets back
 * from wrapper to view whenever one has to be put into the view tree. InstallHostLabels must run
 * before the game can reach this maker.
 */
#include "HostLabels.h"

#include "EAGLView.h"
#include "UILabel.h"

#include <memory>

namespace {

// Red is in the top byte and alpha in the lowest: 0xFF800080 gives red 1.0, green about 0.5, blue
// 0 and alpha about 0.5.
host::UIColor ColorOf(unsigned rgba)
{
    return host::UIColor{static_cast<float>((rgba >> 24) & 0xFF) / 255.0f, static_cast<float>((rgba >> 16) & 0xFF) / 255.0f,
                         static_cast<float>((rgba >> 8) & 0xFF) / 255.0f, static_cast<float>(rgba & 0xFF) / 255.0f};
}

// Deleting the wrapper destroys its host view too; parents are handed just a bare pointer to it.
class HostLabel : public PlatformLabel {
public:
    explicit HostLabel(std::unique_ptr<host::UIView> view) : m_view(std::move(view)) {}

    void SetHidden(bool hidden) override { m_view->setHidden(hidden); }
    void SetText(const char* utf8) override
    {
        // Text sent to a plain view is ignored, and null clears a label's text.
        if (auto* label = dynamic_cast<host::UILabel*>(m_view.get()))
            label->setText(utf8 ? utf8 : "");
    }
    float CenterX() const override { return m_view->center().x; }
    float CenterY() const override { return m_view->center().y; }
    void SetCenter(float x, float y) override { m_view->setCenter(host::CGPoint{x, y}); }
    void AddSubview(PlatformLabel* view) override
    {
        if (view)
            m_view->addSubview(HostLabels::HostView(view));
    }
    void RemoveFromSuperview() override { m_view->removeFromSuperview(); }

    host::UIView* view() const { return m_view.get(); }

private:
    std::unique_ptr<host::UIView> m_view;
};

HostLabels g_hostLabels;

} // namespace

PlatformLabel* HostLabels::CreateView(const PlatformLabelDesc& desc)
{
    host::CGRect frame = host::CGRectMake(desc.x, desc.y, desc.width, desc.height);
    std::unique_ptr<host::UIView> view;
    if (desc.label) {
        auto label = std::make_unique<host::UILabel>(frame);
        label->setTextColor(ColorOf(desc.textColor));
        label->setSystemFontOfSize(desc.fontSize);
        // The number is cast unconverted, so descriptions must use the host's alignment values.
        label->setTextAlignment(static_cast<host::NSTextAlignment>(desc.alignment));
        view = std::move(label);
    } else {
        view = std::make_unique<host::UIView>(frame);
    }
    if (desc.angle != 0.0f)
        view->setTransformRotation(desc.angle);
    view->setClipsToBounds(desc.clips);
    view->setHidden(desc.hidden);
    view->setOpaque(desc.opaque);
    view->setBackgroundColor(ColorOf(desc.backgroundColor));
    // The caller owns the returned wrapper.
    return new HostLabel(std::move(view));
}

// Returns false, adding nothing, when there is no GL view yet or the label is null.
bool HostLabels::AddToGLView(PlatformLabel* view)
{
    if (!g_sharedInstanceUIView || !view)
        return false;
    g_sharedInstanceUIView->addSubview(HostView(view));
    return true;
}

// Gives null for a null label and for one that another maker created.
host::UIView* HostLabels::HostView(PlatformLabel* view)
{
    auto* label = dynamic_cast<HostLabel*>(view);
    return label ? label->view() : nullptr;
}

void InstallHostLabels() { SetPlatformLabels(&g_hostLabels); }
