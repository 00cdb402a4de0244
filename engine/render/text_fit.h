#pragma once
// Fits one line of text to a width in a font: a text too wide for its box is shortened to the
// longest head that fits with "..." after it, so the player sees that something is left out
// instead of letters sliced at the box's edge.
#include <cstdint>
#include <string>

class Font;

// The text's width in the font, counting at most `count` characters.
int32_t TextWidth(const Font& font, const char* text, uint32_t count = 0xFFFF);

// Writes the text as it fits `width` into `fitted`; true when it had to be shortened. A width
// too small for even the dots gives an empty text.
bool FitTextToWidth(const Font& font, const char* text, int32_t width, std::string* fitted);
