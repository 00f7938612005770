/*
 * Grants sending the password when any one of the three conditions holds.
 */
#include "mail/smtp/LogonPolicy.h"

namespace mv {

bool passwordMayBeSent(bool encrypted, bool loopbackPeer, bool plainTextAllowed)
{
    return encrypted || loopbackPeer || plainTextAllowed;
}

} // namespace mv
