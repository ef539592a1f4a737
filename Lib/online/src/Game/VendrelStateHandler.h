#pragma once

// What the online screens see of their host: the screen stack, the canvas,
// the fonts and the sprites. The touch types every screen shares live here
// too.

#include <cstdint>

class CVendrelASprite;
class CVendrelFont;

namespace vendrel {

class CVendrelGraphics;
class CVendrelImage;

/// A point of the 480 x 320 landscape screen.
struct _TouchPoint {
    int x;
    int y;
};

/// A rectangle of the 480 x 320 landscape screen: left, top, width, height.
struct _TouchRect {
    int16_t x;
    int16_t y;
    int16_t w;
    int16_t h;

    /// Left and top edges inside, right and bottom edges outside.
    bool Contain(_TouchPoint p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

} // namespace vendrel

class VendrelState;

class VendrelStateHandler {
public:
    /// 1 when pushed; 0 when the stack is full (the caller keeps the screen).
    virtual int PushVendrelState(VendrelState* state) = 0;
    /// 1 when popped; 0 on an empty stack. The popped screen lives until the next frame.
    virtual int PopVendrelState(bool switchState) = 0;
    virtual VendrelState* GetCurState() = 0;
    virtual void TerminateGame() = 0;
    virtual void ClearScreen() = 0;
    virtual CVendrelFont* GetFont(int index) = 0;
    virtual vendrel::CVendrelGraphics* GetGraphics() = 0;
    virtual CVendrelASprite* GetASprite(int index) = 0;
    virtual void DrawButton(vendrel::_TouchRect rect) = 0;
    virtual void DrawImage(vendrel::CVendrelImage* image, int x, int y, int anchor) = 0;

protected:
    ~VendrelStateHandler() = default;
};
