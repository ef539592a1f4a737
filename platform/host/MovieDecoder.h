#pragma once

// Reads a movie file with the FFmpeg libraries: its pictures as RGBA at
// their own size, each with its time, and its sound as 16-bit stereo at the
// host's output rate. Pictures and sound come in file order as the caller
// asks for the time it has reached.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {

class MovieDecoder {
public:
    /// Sound comes out at this rate.
    static const int kSampleRate = 32000;

    MovieDecoder();
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    /// Opens the file; false (with `error()` set) when it has no picture
    /// stream that can be decoded.
    bool open(const std::string& path);
    const std::string& error() const { return m_error; }

    int width() const { return m_width; }
    int height() const { return m_height; }
    /// The length in microseconds, as the container states it (0 unknown).
    int64_t durationMicros() const { return m_duration; }

    /// Decodes until the picture due at `micros` is known. True when the
    /// current picture changed.
    bool advanceTo(int64_t micros);
    /// True once every picture has been decoded and the last one is current.
    bool finished() const;
    /// The current picture (width x height RGBA, top row first); empty before the first.
    const std::vector<uint8_t>& picture() const { return m_picture; }
    int64_t pictureTime() const { return m_pictureTime; }
    /// Pictures made current so far.
    int picturesShown() const { return m_shown; }
    /// Takes the sound decoded so far (interleaved stereo frames).
    std::vector<int16_t> takeSound();
    /// Stereo frames of sound decoded since the file was opened.
    int64_t soundFrames() const { return m_soundFrames; }

private:
    struct Impl;
    /// Reads and decodes one packet; false at the end of the file.
    bool readPacket();
    void receivePictures();
    void receiveSound();

    std::unique_ptr<Impl> m_impl;
    std::string m_error;
    int m_width = 0;
    int m_height = 0;
    int64_t m_duration = 0;
    std::vector<uint8_t> m_picture;
    int64_t m_pictureTime = -1;
    int m_shown = 0;
    std::vector<int16_t> m_sound;
    int64_t m_soundFrames = 0;
    bool m_endOfFile = false;
};

} // namespace host
