/*
 * Frees the decoder and stream a sound was given, tests its group against a bit mask, and drops
 * emitter ids from the list that keeps it alive.
 */
#include "DataObj.h"

#include <algorithm>

#include "PellixAlloc.h"
#include "StreamInterface.h"

namespace pellix {

DataObj::DataObj(int64_t id, StreamInterface* stream, DecoderInterface* decoder, const TrackParams& params, int group,
                 int bankIndex)
    : Handlable(id), m_group(group), m_bankIndex(bankIndex), m_trackParams(params), m_stream(stream),
      m_decoder(decoder)
{
}

DataObj::~DataObj()
{
    PellixDelete(m_decoder);
    PellixDelete(m_stream);
}

bool DataObj::IsGroup(unsigned mask) const
{
    // Shifting by a negative count or by 32 and more is undefined, so such groups leave first.
    if (m_group < 0 || m_group > 31)
        return false;
    return (mask & (1u << m_group)) != 0;
}

void DataObj::UnregisterEmitter(int64_t id)
{
    // An unknown id changes nothing.
    auto it = std::find(m_emitters.begin(), m_emitters.end(), id);
    if (it != m_emitters.end())
        m_emitters.erase(it);
}

} // namespace pellix
