/*
 * Checks the text conversions and the key numbering as free functions; no shell is built and SDL
 * is not started, so the tests need no window.
 */
#include "platform/sdl/sdl_shell.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

TEST(SdlShell, TextBecomesCodePage1252) {
    EXPECT_EQ(platform::Utf8ToCodePage1252("abc"), "abc");
    EXPECT_EQ(platform::Utf8ToCodePage1252("\xC3\xA9"), "\xE9");     // e acute
    EXPECT_EQ(platform::Utf8ToCodePage1252("\xE2\x82\xAC"), "\x80"); // euro sign
    EXPECT_EQ(platform::Utf8ToCodePage1252("\xE2\x80\x94"), "\x97"); // em dash
    // The whole three-byte character is consumed, so none of its bytes leak into the result.
    EXPECT_EQ(platform::Utf8ToCodePage1252("\xE4\xB8\xAD"
                                           "x"),
              "x"); // not in the code page
    EXPECT_EQ(platform::Utf8ToCodePage1252("\xC3"
                                           "x"),
              "x"); // a broken sequence is dropped
    EXPECT_EQ(platform::Utf8ToCodePage1252(nullptr), "");
    // These texts use only bytes the code page defines, so they must survive the round trip
    // unchanged; a hole such as 0x81 would be lost.
    for (const char* text : {"Orvane v.1.03 ", "\xE9t\xE9", "\x80 \x97 \xFF"})
        EXPECT_EQ(platform::Utf8ToCodePage1252(platform::CodePage1252ToUtf8(text).c_str()), text);
    EXPECT_EQ(platform::CodePage1252ToUtf8("\x81x"), "x"); // a hole of the code page
}

TEST(SdlShell, KeysGetTheEngineNumbers) {
    // Covers each route through the function: letter and digit by keycode, the F-key and keypad
    // ranges, the switch, and a key without a number.
    const struct {
        SDL_Keycode keycode;
        SDL_Scancode scancode;
        uint32_t number;
    } cases[] = {
        {SDLK_f, SDL_SCANCODE_F, 'F'},
        {SDLK_7, SDL_SCANCODE_7, '7'},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, platform::key::kEscape},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, platform::key::kEnter},
        {SDLK_F12, SDL_SCANCODE_F12, platform::key::kF12},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, platform::key::kCtrl},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, platform::key::kShift},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, platform::key::kLeft},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, 0x65},
        {SDLK_MENU, SDL_SCANCODE_MENU, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::KeyNumberFromSdl(c.keycode, c.scancode), c.number) << SDL_GetKeyName(c.keycode);
}

} // namespace
