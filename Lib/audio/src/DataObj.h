#pragma once

// A loaded sound: its stream and decoder, shared by the emitters made from it.

#include <vector>

#include "DecoderInterface.h"
#include "PellixHandle.h"

namespace pellix {

class StreamInterface;

/// One 4-byte value a caller may store on a data object.
typedef int DataHandleUserData;

class DataObj : public Handlable {
public:
    DataObj(int64_t id, StreamInterface* stream, DecoderInterface* decoder, const TrackParams& params, int group,
            int bankIndex);
    /// Destroys and frees the decoder, then the stream.
    ~DataObj() override;

    /// The mask has the bit of the object's group (a group outside 0-31 matches none).
    bool IsGroup(unsigned mask) const;
    void RegisterEmitter(int64_t id) { m_emitters.push_back(id); }
    void UnregisterEmitter(int64_t id);
    /// No emitter and no handle.
    bool ShouldDie() const { return m_emitters.empty() && GetRefCount() == 0; }

    int m_group;
    int m_bankIndex;
    TrackParams m_trackParams;
    StreamInterface* m_stream;
    DecoderInterface* m_decoder;
    std::vector<int64_t> m_emitters;
    DataHandleUserData m_userData = -1;
};

} // namespace pellix
