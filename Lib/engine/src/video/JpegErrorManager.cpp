/*
 * Sends libjpeg's messages to the engine log and turns its fatal errors into a jump back to the
 * caller.
 */
#include "JpegErrorManager.h"

#include "os.h"

namespace zoz {
namespace video {

namespace {

void outputMessage(j_common_ptr cinfo)
{
    c8 buffer[JMSG_LENGTH_MAX > 200 ? JMSG_LENGTH_MAX : 200];
    (*cinfo->err->format_message)(cinfo, buffer);
    os::Printer::log("JPEG FATAL ERROR", buffer, ELL_ERROR);
}

void errorExit(j_common_ptr cinfo)
{
    (*cinfo->err->output_message)(cinfo);
    // The cast works because pub is the first member. The jump runs no destructors in the frames
    // it leaves.
    std::longjmp(reinterpret_cast<SJpegErrorManager*>(cinfo->err)->setjmpBuffer, 1);
}

} // namespace

jpeg_error_mgr* installJpegErrorManager(SJpegErrorManager& err)
{
    jpeg_error_mgr* pub = jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.output_message = outputMessage;
    return pub;
}

} // namespace video
} // namespace zoz
