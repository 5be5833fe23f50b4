/*
 * Presents the locked file's handle as a byte source to the header check; a null handle gives
 * false.
 */
#include "platform/program_image.h"

#include "platform/file_source.h"
#include "platform/image_headers.h"

namespace platform {

bool IsProgramImage(const LockedFile& file) {
    return file.handle() && HasProgramImageHeaders(FileSource(file.handle()));
}

}  // namespace platform
