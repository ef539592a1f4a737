#pragma once

#include <vector>

// Stand-in: the real sprite loads the sprite file and textures of its id and
// paints its frames module by module; it is reference counted through the
// engine's counted base. This one only counts references.
class ASprite {
public:
    explicit ASprite(int id) : m_nId(id) {}

    void grab() { ++m_nRefCount; }
    /// Drops one reference; destroys the sprite at 0. True when destroyed.
    bool drop()
    {
        if (--m_nRefCount > 0)
            return false;
        delete this;
        return true;
    }

    /// Number of module records of a frame. Stand-in: one per frame.
    int GetFModuleCount(int frame) const { return frame >= 0 ? 1 : 0; }

    /// Paints module `module` of `frame` with the frame's anchor at (x, y).
    /// Stand-in: records the call.
    void PaintFModule(int frame, int module, int x, int y, int flags, int, int, int alpha, int,
                      int scaleX, int scaleY, struct EXT_DRAW_INFO*)
    {
        m_Painted.push_back({frame, module, x, y, flags, alpha, scaleX, scaleY});
    }

    struct Paint {
        int frame, module, x, y, flags, alpha, scaleX, scaleY;
    };
    // Stand-in: the paints made since the list was last cleared.
    std::vector<Paint> m_Painted;

    int m_nId;

private:
    ~ASprite() = default;
    int m_nRefCount = 1;
};
