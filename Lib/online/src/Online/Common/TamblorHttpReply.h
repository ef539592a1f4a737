#pragma once

// Reads one HTTP/1.1 reply as it arrives from the connection, in pieces of
// any size: the status line and header fields (names in any case), interim
// 1xx replies skipped, then the body however the reply frames it (a
// Content-Length, the chunked coding with its extensions and trailer
// fields, or the connection's close). Everything kept stays within fixed
// bounds whatever the peer sends; a reply framed in a way that cannot be
// read exactly (conflicting or malformed lengths, an unknown transfer
// coding, a chunk past the body cap) is refused. The reply is complete where
// its framing ends: the connection serves no other request, and bytes past
// that end, in the same read or a later one, are no part of it and are
// dropped unread, so that how the peer's bytes are cut never changes the
// outcome.

#include <cstddef>
#include <string>

namespace vendrel {

class TamblorHttpReply {
public:
    enum Status { Incomplete, Complete, Refused };

    /// Longest header section (and trailer section, and chunk-size line) read.
    static constexpr size_t kMaxHeaderLength = 16384;

    /// `maxBody`: longest body accepted; a longer one refuses the reply.
    explicit TamblorHttpReply(size_t maxBody);

    /// Forgets everything read, for the next reply.
    void Reset();
    /// Takes the next bytes read from the connection; those past the end of
    /// a complete reply are dropped.
    Status Feed(const char* data, size_t length);
    /// The peer has closed the connection: a body that runs to the close is
    /// complete now; any other unfinished reply is refused.
    Status Close();
    Status GetStatus() const { return m_status; }
    /// The body read so far; the whole body once the status is Complete.
    std::string& Body() { return m_body; }

private:
    enum Phase { Head, LengthBody, ChunkSize, ChunkData, ChunkEnd, Trailers, UntilClose, Done };

    size_t m_maxBody;
    Phase m_phase = Head;
    Status m_status = Incomplete;
    std::string m_pending; ///< bytes read and not yet taken apart
    std::string m_body;
    size_t m_remaining = 0; ///< body or chunk bytes still to come

    Status Refuse();
    /// Takes the status line and header fields apart; false when they cannot be read.
    bool ReadHead(const std::string& head, bool& interim);
    bool ReadChunkSize(const std::string& line);
    void Step();
};

} // namespace vendrel
