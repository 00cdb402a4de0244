#pragma once
// The real backend's shell: turns SDL's event stream into platform input events. The window
// itself belongs to the display; this only pumps events, so mouse positions arrive already in
// the display's logical picture once the renderer has a logical size.
#include <cstdint>
#include <string>

#include "platform/shell.h"

namespace platform {

class SdlShell final : public Shell {
public:
    SdlShell();
    ~SdlShell() override;

    // False when SDL's event system could not start (the reason is kept for the log).
    bool IsReady() const { return ready_; }
    const std::string& QueryError() const { return error_; }
    // The display makes the window; the title is given to it when its first event arrives.
    void SetWindowTitle(const char* title) override;

protected:
    void Pump() override;
    // Gives the processor back for a moment between frames instead of spinning; any input ends the wait.
    void Idle() override;
    void WaitForBackend() override;
    void WakeBackend() override;
    void OnCaptureChanged(bool captured) override;
    void OnCursorShown(bool shown) override;

private:
    bool ready_ = false;
    std::string error_;
    uint32_t wakeEvent_ = 0;
    int16_t lastX_ = 0, lastY_ = 0;
    std::string title_;
    bool titlePending_ = false;
};

// Windows-1252 bytes of a UTF-8 text; characters the code page lacks are left out.
std::string Utf8ToCodePage1252(const char* utf8);
// UTF-8 of a Windows-1252 text.
std::string CodePage1252ToUtf8(const char* text);
// The key number of an SDL key (keycode and scancode), 0 when the engine has none for it.
uint32_t KeyNumberFromSdl(int32_t keycode, int32_t scancode);

} // namespace platform
