#pragma once

// Stand-in: the real holder creates the engine device (OpenGL ES 1 driver,
// 320 x 480 portrait turned to landscape), sets up the projection, the light,
// the fog and the constant-colour material renderer, and brackets each frame
// with the driver's scene begin and end. Until the engine lands this one
// holds no device: every accessor returns null and the scene calls only
// count frames.

namespace zoz {
class VudoredeDevice;
namespace io { class IFileSystem; }
namespace video { class IVideoDriver; }
namespace scene { class ISceneManager; }
namespace gui { class IGUIEnvironment; class IGUIStaticText; }
} // namespace zoz

class CZozDevice {
public:
    CZozDevice();
    virtual ~CZozDevice();

    /// Creates and sets up the engine device.
    void Initialize();

    /// Starts a game frame: advances the engine clock, clears depth, begins the scene.
    void BeginScene();
    /// Ends a game frame: ends the scene and presents it.
    void EndScene();

    static zoz::io::IFileSystem* GetFileSystem();
    static zoz::video::IVideoDriver* GetVideoDriver();
    static zoz::scene::ISceneManager* GetSceneManager();
    /// The second scene-manager slot; nothing assigns it.
    static zoz::scene::ISceneManager* GetSceneManagerBackup();
    static zoz::VudoredeDevice* GetVudoredeDevice();
    static zoz::gui::IGUIEnvironment* GetGUIEnvironment();
    /// The text element the debug overlay writes into.
    static zoz::gui::IGUIStaticText* GetFPSText();

    // Stand-in: counts of the scene brackets, for the frame-loop tests.
    int m_nBeginSceneCount = 0;
    int m_nEndSceneCount = 0;

private:
    zoz::io::IFileSystem* m_pFileSystem = nullptr;
    zoz::video::IVideoDriver* m_pVideoDriver = nullptr;
    zoz::scene::ISceneManager* m_pSceneManager = nullptr;
    zoz::scene::ISceneManager* m_pSceneManagerBackup = nullptr;
    zoz::VudoredeDevice* m_pVudoredeDevice = nullptr;
    zoz::gui::IGUIEnvironment* m_pGUIEnvironment = nullptr;
    zoz::gui::IGUIStaticText* m_pFPSText = nullptr;
};

/// The single holder; set by its constructor, cleared by its destructor.
extern CZozDevice* g_pZozDevice;
/// The engine's file system, also reachable through the holder.
extern zoz::io::IFileSystem* g_zozFileSystem;
