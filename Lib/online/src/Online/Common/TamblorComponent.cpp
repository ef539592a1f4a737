/*
 * Owns the user id: replacing it or destroying the component frees the earlier copy.
 */
#include "TamblorComponent.h"

#include "MqbxPorting.h"

namespace vendrel {

TamblorComponent::~TamblorComponent()
{
    delete[] m_uid;
}

void TamblorComponent::SetUID(const char* uid)
{
    delete[] m_uid;
    m_uid = uid ? Mqbx_API_STRNEW(uid) : nullptr;
}

} // namespace vendrel
