#pragma once

// The game's single holder of the engine: it creates the engine device once,
// sets the renderer up for the game (landscape orientation, projection, one
// directional light, fog, the constant-colour material) and gives the rest of
// the game static access to the device's main objects.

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

    /// Called with the new engine device right after it is made (the
    /// platform binds its file access there); null calls nothing.
    static void (*OnDeviceCreated)(zoz::VudoredeDevice* device);

private:
    zoz::io::IFileSystem* m_pFileSystem = nullptr;
    zoz::video::IVideoDriver* m_pVideoDriver = nullptr;
    zoz::scene::ISceneManager* m_pSceneManager = nullptr;
    zoz::scene::ISceneManager* m_pSceneManagerBackup = nullptr;
    /// The one reference the holder owns.
    zoz::VudoredeDevice* m_pVudoredeDevice = nullptr;
    zoz::gui::IGUIEnvironment* m_pGUIEnvironment = nullptr;
    zoz::gui::IGUIStaticText* m_pFPSText = nullptr;
};

/// The single holder; set by its constructor, cleared by its destructor.
extern CZozDevice* g_pZozDevice;
/// The engine's file system, also reachable through the holder.
extern zoz::io::IFileSystem* g_zozFileSystem;
