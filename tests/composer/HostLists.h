#pragma once

#include "composer/ComposerWindow.h"
#include "hostlink/HostApi.h"

namespace composertest {

// The host's lists fetched into the composer as the plug-in's run fetches them before showing it.
inline void fetchHostLists(mv::ComposerWindow& composer)
{
    mv::hostApi().GetIDList(composer.hostItems().c());
    mv::hostApi().GetSelItemsList(composer.selectedHostItems().c());
    composer.setPhotoRowCount(composer.hostItems().count());
}

} // namespace composertest
