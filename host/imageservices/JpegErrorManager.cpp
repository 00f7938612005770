/*
 * Makes libjpeg errors longjmp back to the caller's setjmp with the formatted message kept, and
 * counts warnings without printing them.
 */
#include "host/imageservices/JpegErrorManager.h"

namespace mv {
namespace {

[[noreturn]] void jumpOnError(j_common_ptr info)
{
    // The cast works because install() hands libjpeg &base, the manager's first member.
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void countMessage(j_common_ptr info, int level)
{
    if (level < 0)
        ++info->err->num_warnings;
}

} // namespace

jpeg_error_mgr* JpegErrorManager::install()
{
    jpeg_std_error(&base);
    base.error_exit = jumpOnError;
    base.emit_message = countMessage;
    message[0] = '\0';
    return &base;
}

} // namespace mv
