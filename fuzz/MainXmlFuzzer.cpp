// A template package's "main.xml".
#include "templates/TemplateDescription.h"

#include "fuzz/FuzzSupport.h"

using namespace mv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString name = templateDisplayName(fuzz::bytesOf(data, size));
    // Whatever the XML holds, the display name has no leading or trailing white space.
    FUZZ_ASSERT(name == name.trimmed());
    return 0;
}
