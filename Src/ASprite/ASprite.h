#pragma once

// A sprite or bitmap font loaded from a .bsprite file with its textures:
// modules (rectangles of a texture, or filled rectangles), frames (lists of
// positioned modules, possibly nesting other frames), animation frames and
// animations. Sprites are reference counted; the game's sprite slots, sprite
// instances and fonts each hold a reference.

#include "IReferenceCounted.h"
#include "S3DVertex.h"
#include "SMaterial.h"
#include "vector3d.h"

#include <cstdint>
#include <vector>

namespace zoz {
namespace video {
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace zoz

/// Extra parameters of a sprite draw: a rotation of each drawn module about
/// a pivot given as fractions of the drawn quad, and two offsets that receive
/// the animation-frame offsets instead of moving the drawing.
struct EXT_DRAW_INFO {
    EXT_DRAW_INFO();

    int angle;
    float pivotX;
    float pivotY;
    float offsetX;
    float offsetY;
    int reserved0;
    float reserved1;
    unsigned char reserved2[2];
    unsigned char reserved3[4];
};

/// The game's sprite files and their textures, by sprite id.
enum { SPRITE_ID_COUNT = 43 };
extern const char* const SPRITES_NAMES[SPRITE_ID_COUNT];
extern const char* const SPRITES_TEXTURE_NAMES[SPRITE_ID_COUNT];

class ASprite : public virtual zoz::IReferenceCounted {
public:
    /// Paint flags shared by every painter.
    enum {
        FLAG_FLIP_X = 0x1,
        FLAG_FLIP_Y = 0x2,
        FLAG_ROT_90 = 0x4,
    };
    /// Module kinds as the sprite keeps them.
    enum { MODULE_IMAGE = 0, MODULE_RECT = 2 };
    /// Text anchors.
    enum {
        ANCHOR_HCENTER = 0x01,
        ANCHOR_VCENTER = 0x02,
        ANCHOR_RIGHT = 0x08,
        ANCHOR_BOTTOM = 0x20,
    };

    ASprite();
    /// Loads sprite `id` of the game's sprite table; any other id gives an empty sprite.
    explicit ASprite(int id);

    /// Loads a sprite file and the textures of a ';'-separated list; null arguments do nothing.
    void LoadSprite(const char* spriteFile, const char* textures);
    /// Parses the bytes of a whole .bsprite file. A file that is damaged
    /// (a section cut short, an index outside its table, a frame that
    /// contains itself) is refused whole: the sprite stays empty. True when
    /// the sprite took the file's content.
    bool Load(const unsigned char* data, int size);
    void CreateMaterial();
    /// Sets the material type of the 2D draws (the HUD's additive sprite).
    void SetMaterialType(zoz::video::E_MATERIAL_TYPE type);
    /// Samples the first texture without filtering.
    void NearestImage();

    // Drawing (2D in screen pixels, 3D facing the camera).
    void PaintAFrame(int anim, int aframe, int x, int y, int flags, int accX, int accY, int alpha, int spare,
                     int scaleX, int scaleY, EXT_DRAW_INFO* info);
    void PaintFModule(int frame, int fmodule, int x, int y, int flags, int accX, int accY, int alpha, int spare,
                      int scaleX, int scaleY, EXT_DRAW_INFO* info);
    virtual void PaintModule(int module, int x, int y, int flags, int spare, int scaleX, int scaleY, int alpha,
                             EXT_DRAW_INFO* info);
    void PaintAFrame3D(int anim, int aframe, const zoz::core::vector3d<float>& position, int flags, bool faceCamera,
                       float scaleX, float scaleY);
    void PaintFModule3D(int frame, int fmodule, const zoz::core::vector3d<float>& position, int flags,
                        bool faceCamera, int offsetX, int offsetY, float scaleX, float scaleY);
    void PaintModule3D(int module, const zoz::core::vector3d<float>& position, int flags, bool faceCamera,
                       int offsetX, int offsetY, float scaleX, float scaleY);

    // Bitmap text (wide strings, 0-terminated).
    int GetStringSize(const wchar_t* text, int first, int end, bool colourCodes, bool perLine);
    void DrawString(const wchar_t* text, int x, int y, int anchor, int spare, int alpha, int spare1, int spare2,
                    int spare3, bool spare4, bool spare5, int angle);
    int GetSubStringIndex(const wchar_t* text, int first, int width);
    int WrapText(wchar_t* text, int width, bool joinLines);
    int WrapText(wchar_t* text, int width) { return WrapText(text, width, true); }
    int DrawPage(wchar_t* text, int x, int y, int width, int firstLine, int lineCount, int spare, int anchor,
                 int spare1, bool spare2, int spare3, bool spare4, bool draw, bool joinLines);
    void LoadCharacterMap();
    /// Uses a sorted table of code points that the sprite does not own.
    void SetCharacterMap(const uint16_t* map);
    void FreeMapChar(int language);

    // Read access for the game's screens and the tests.
    int GetModuleCount() const { return m_nModules; }
    int GetFrameCount() const { return m_nFrames; }
    int GetFModuleRecordCount() const { return m_nFModules; }
    int GetAFrameCount() const { return m_nAFrames; }
    int GetAnimCount() const { return m_nAnims; }
    /// Number of records painted for a frame (the low byte of its module count); 0 outside the table.
    int GetFModuleCount(int frame) const;
    /// Number of animation frames of an animation (low byte); 0 outside the table.
    int GetAFrames(int anim) const;
    int GetModuleWidth(int module) const;
    /// Width of the span a frame's modules cover (nested frames included); 0 outside the table.
    int GetFrameWidth(int frame) const;
    int GetModuleHeight(int module) const;
    /// Duration in ticks of an animation frame record, 0 outside the table.
    int GetAFrameTime(int anim, int aframe) const;
    zoz::video::ITexture* GetTexture(int index) const;
    int GetTextureCount() const { return m_nTextureCount; }
    uint32_t GetFlags() const { return m_nFlags; }
    uint32_t GetExtensionFlags() const { return m_nExtFlags; }
    int GetFModuleStride() const { return m_nFModuleStride; }
    int GetAFrameStride() const { return m_nAFrameStride; }
    const zoz::video::SMaterial& Get2DMaterial() const { return m_Material2D; }

    /// The driver sprites load textures from and draw with; null means the
    /// engine device's. Tests put a recording driver here.
    static void SetVideoDriver(zoz::video::IVideoDriver* driver);
    static zoz::video::IVideoDriver* GetVideoDriver();

    /// Extra pixels between text lines.
    int m_nLineSpacing;
    /// The glyph table of a font: 256 entries for Latin fonts, sorted code points for map fonts.
    const uint16_t* m_pCharMap;
    int m_nCharMapEntries;
    bool m_bCharMapOwned;
    /// Font kinds (set when a font slot binds the sprite).
    bool m_bChineseFont;
    bool m_bJapaneseFont;
    bool m_bKoreanFont;
    bool m_bNoAccents;

    /// Shared text state: the range that DrawString draws and the last measure.
    static int _index1;
    static int _index2;
    static int _text_w;
    static int _text_h;

protected:
    ~ASprite() override;

private:
    void Clear();
    bool Validate() const;
    bool FrameNestsItself(int frame, std::vector<uint8_t>& state, int depth) const;
    /// Counts the records that painting each frame steps on, measures how
    /// deep each frame nests and keeps each frame's span; false when a frame
    /// nests too deep, or a frame or all frames together paint past the budget.
    bool MeasureFrames();

    // Fields of one record.
    int FModuleBase() const;
    int FModuleIndex(int record) const;
    int FModuleFlags(int record) const;
    int FModuleDX(int record) const;
    int FModuleDY(int record) const;
    const uint8_t* FModuleRecord(int record) const { return m_FModules.data() + record * m_nFModuleStride; }
    const uint8_t* AFrameRecord(int record) const { return m_AFrames.data() + record * m_nAFrameStride; }
    int AFrameIndex(const uint8_t* r) const { return r[0] | ((r[4] & 0xC0) << 2); }

    void PaintFModuleDepth(int frame, int fmodule, int x, int y, int flags, int accX, int accY, int alpha,
                           int spare, int scaleX, int scaleY, EXT_DRAW_INFO* info, int depth);
    void PaintFModule3DDepth(int frame, int fmodule, const zoz::core::vector3d<float>& position, int flags,
                             bool faceCamera, int offsetX, int offsetY, float scaleX, float scaleY, int depth);

    // Text helpers.
    bool IsMapFont() const { return m_bChineseFont || m_bJapaneseFont || m_bKoreanFont; }
    int CharSpacing() const;
    int SpaceAdvance() const;
    int LineAdvance() const;
    int TextHeight() const;
    int GlyphAdvance(int glyph) const;
    int LookUpGlyph(int code) const;
    int ReadChar(const wchar_t* text, int i) const;
    int FoldLatin(int code) const;
    int StepEnd(const wchar_t* text, int first) const;
    int Step(const wchar_t* text, int i, int end, bool drawing, int& glyph, int& advance, bool& stop) const;

    int m_nModules;
    std::vector<int16_t> m_ModuleX, m_ModuleY, m_ModuleW, m_ModuleH;
    std::vector<uint8_t> m_ModuleTexture;
    std::vector<uint32_t> m_ModuleColor;
    std::vector<uint8_t> m_ModuleKind;
    int m_nFrames;
    std::vector<int16_t> m_FrameModuleCount;
    std::vector<int16_t> m_FrameFirstModule;
    std::vector<uint8_t> m_FrameRects;
    std::vector<uint8_t> m_FrameRects2;
    /// Horizontal extent [left, right) of each frame's modules, nested ones
    /// included; left > right for a frame that paints no module.
    std::vector<int> m_FrameLeft, m_FrameRight;
    int m_nFModules;
    std::vector<uint8_t> m_FModules;
    int m_nFModuleStride;
    /// Where the scale extension starts in a frame-module record; 0 without it.
    int m_nFModuleExt;
    int m_nAFrames;
    std::vector<uint8_t> m_AFrames;
    int m_nAFrameStride;
    int m_nAnims;
    std::vector<int16_t> m_AnimFrameCount;
    std::vector<int16_t> m_AnimFirstFrame;
    uint32_t m_nFlags;
    uint32_t m_nExtFlags;
    std::vector<zoz::video::ITexture*> m_Textures;
    uint8_t m_nTextureCount;
    uint16_t m_QuadIndices[6];
    zoz::video::SMaterial m_Material3D;
    zoz::video::SMaterial m_Material2D;
    zoz::video::S3DVertex m_Vertices3D[4];
    float m_fDepthStep;

    static zoz::video::IVideoDriver* s_pVideoDriver;
};
