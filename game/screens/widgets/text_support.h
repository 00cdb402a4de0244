#pragma once
// String helpers the game's windows and planners share: the thousands-separated number format of
// the money displays, a tolerance test, and the readers of line-based text files with "//"
// comments and value lists in braces.
#include <cstdint>
#include <cstdio>
#include <string>

// The value with a "," before every group of three digits counted from the right, after
// `zeros` appended "0" characters: 1234 with two zeros gives "123,400". 0 gives "0".
std::string FormatNumber(int32_t value, uint16_t zeros);

// 1 when value lies within reference +/- percent per cent of reference (32-bit, truncating).
int WithinPercent(int32_t reference, int32_t value, int32_t percent);

// The first character that is not a blank.
const char* SkipBlanks(const char* text);
// Cuts the text before its first "//".
char* StripComment(char* text);
// Removes the blanks at the end of the text.
char* TrimTrailingBlanks(char* text);

// Reads `count` decimal values from the first list in braces; 0 when the text ends before the
// opening or the closing brace (the values read so far stay in the array).
int ParseValueList(const char* text, int32_t* values, int count);

// One line of the file without its line feed (and a carriage return before it): 1 when a line was
// read, 2 at the end of the text (a NUL byte or the end of the file) with nothing left to return.
// A last line that ends with the file is returned with 1; the next call gives 2.
int ReadLine(std::FILE* file, std::string* line);

// The next line that holds something besides blanks and a comment, with its leading blanks, its
// comment and its trailing blanks removed; false at the end of the text.
bool ReadContentLine(std::FILE* file, std::string* line);
