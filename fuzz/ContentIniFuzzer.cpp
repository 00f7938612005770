// A letter's "content.ini".
#include "templates/LetterContent.h"

#include "fuzz/FuzzSupport.h"

using namespace mv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Any bytes may fail to be read; isLetter is called only on a result that was read.
    const std::optional<LetterContent> content = readLetterContent(fuzz::bytesOf(data, size));
    if (content)
        (void)content->isLetter();
    return 0;
}
