/*
 * Hides which concrete socket class is created behind the TamblorSocket interface.
 */
#include "TamblorSocketFactory.h"

#include "CIPhoneSocket.h"

namespace vendrel {

TamblorSocket* TamblorSocketFactory::GetSocket(char* host, int port, TamblorSocketObserver* observer)
{
    return new CIPhoneSocket(host, port, observer);
}

} // namespace vendrel
