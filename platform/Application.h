#pragma once

// Binds the engine device to the platform's file access at start-up: the
// engine's file system starts in the bundle's resource folder.

class FileSystemIPhone;
namespace zoz { class VudoredeDevice; }

class Application {
public:
    /// The one instance, made empty on the first call.
    static Application* GetInstance();
    virtual ~Application();

    /// Called once by the engine device holder right after the engine
    /// device is made; the four numbers are not used.
    void Init(zoz::VudoredeDevice* device, float, float, float, float);

    FileSystemIPhone* GetFileSystem() const { return m_pFileSystem; }
    zoz::VudoredeDevice* GetDevice() const { return m_pDevice; }

private:
    Application() = default;

    /// The platform's file access, owned.
    FileSystemIPhone* m_pFileSystem = nullptr;
    /// The engine device, not owned.
    zoz::VudoredeDevice* m_pDevice = nullptr;
};
