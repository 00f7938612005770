#pragma once

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>

namespace mv {

// libjpeg's default error handler prints and calls exit(); this one jumps back to the caller's
// setjmp() with the message kept, and counts warnings (a truncated file only warns) silently.
// Objects that hold one must live on the heap or otherwise outside the frame that calls
// setjmp(), so that nothing in that frame changes between setjmp() and longjmp().
struct JpegErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];

    jpeg_error_mgr* install();
};

} // namespace mv
