#pragma once
// The texts the screens take from the string table as they stand (captions, titles, the words of
// buttons), kept as they are handed out so that a text cut at its box's edge can be told apart
// from a name or a figure made at run time. A text with a format code is filled in before it is
// shown, so it is no fixed text.
void NoteFixedText(const char* text);
bool IsFixedText(const char* text);
