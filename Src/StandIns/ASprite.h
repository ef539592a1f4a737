#pragma once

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

    int m_nId;

private:
    ~ASprite() = default;
    int m_nRefCount = 1;
};
