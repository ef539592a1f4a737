/*
 * Turns a path into an engine data handle: the extension picks the decoder, the file system
 * setting picks the stream type, and flags may convert the result to a memory source. An id of -1
 * after loading skips the conversion and the user data.
 */
#include "PellixUtils.h"

#include <cstring>
#include <string>

#include "PellixEngine.h"
#include "StreamReadFile.h"

namespace pellix {

DataHandle PellixUtils::LoadDataSourceFromFile(const char* path, int decoderType, int group)
{
    // Chosen anew on each call, so a file system must be set before the loads meant to use it.
    const int streamType = StreamReadFile::GetFileSystem() ? 2 : 1;
    return PellixEngine::GetPellixEngine()->LoadDataSource(streamType, const_cast<char*>(path), decoderType, nullptr,
                                                           group);
}

DataHandle PellixUtils::LoadDataSourceFromFileAutoDetectDecoder(const char* path, int group)
{
    if (!path)
        return DataHandle();
    const size_t length = std::strlen(path);
    if (length < 3)
        return DataHandle();
    std::string extension(path + length - 3);
    for (char& c : extension) {
        // 'W' (87) becomes 'w' (119). Non-letters below 'a' shift too, but never into a lowercase
        // letter.
        if (static_cast<unsigned char>(c) < 'a')
            c = char(c + 32);
    }
    if (extension == "wav") {
        // Only the last three characters change, so "Hit.WAV" loads "Hit.dyx".
        std::string dyx(path, length - 3);
        dyx += "dyx";
        return LoadDataSourceFromFile(dyx.c_str(), 1, group);
    }
    if (extension == "ogg")
        return LoadDataSourceFromFile(path, 2, group);
    if (extension == "mpc")
        return LoadDataSourceFromFile(path, 3, group);
    return DataHandle();
}

DataHandle PellixUtils::LoadDataSourceFromFileAutoDetectDecoderEx(const char* path, int group,
                                                                  PellixSouceLoadingFlags flags,
                                                                  const DataHandleUserData* userData)
{
    DataHandle handle = LoadDataSourceFromFileAutoDetectDecoder(path, group);
    if (handle.GetId() == -1)
        return handle;
    PellixEngine* engine = PellixEngine::GetPellixEngine();
    if (flags == 1)
        handle = engine->ConvertToRamBufferSource(handle);
    else if (flags == 2)
        handle = engine->ConvertToRawSource(handle);
    // Set after the conversion, because that step replaces the handle.
    if (userData)
        engine->SetUserData(handle, *userData);
    return handle;
}

} // namespace pellix
