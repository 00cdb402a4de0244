// The parse buffer's use of library blocks: text read in place from a resource library.
#include "engine/core/debug_log.h"
#include "engine/core/library.h"
#include "engine/core/parse_buffer.h"

ERRORSTATUS ParseBuffer::GetBufferFromLibrary(Library* library, const char* name) {
    void* data = nullptr;
    uint32_t size = 0;
    if (!library || library->RequestLibrary(name, &data, &size) != ERRORSTATUS_OK) {
        DebugErrorF("ParseBuffer::GetBufferFromLibrary - Unable to request library named %s.", name ? name : "");
        return ERRORSTATUS_FAILED;
    }
    if (libraryBlock_) {
        ENGINE_ASSERT(); // the previous block was never given back
        library->ReleaseLibrary(&libraryBlock_);
    }
    SetBuffer(static_cast<const char*>(data), size);
    libraryBlock_ = data;
    flags_ |= kFromLibrary;
    return ERRORSTATUS_OK;
}

void ParseBuffer::ReleaseBufferToLibrary(Library* library) {
    if (!(flags_ & kFromLibrary) || !library) {
        ENGINE_ASSERT();
        return;
    }
    flags_ &= ~kFromLibrary;
    const bool lent = text_ == libraryBlock_;
    library->ReleaseLibrary(&libraryBlock_);
    if (lent)
        FreeBuffer();
}
