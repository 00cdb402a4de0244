/*
 * Breaks a tagged character buffer into tokens and walks them to measure, wrap, draw and search
 * text. Scan reads one token and changes nothing; the walks move on from token to token, apply
 * tags to the current colour and font, and add up glyph widths. DrawLine is both the painter and,
 * with kMeasureOnly, the measurer, so counted lines break where drawn ones do. Because tags alter
 * shared state, a walk that applies them saves it first and restores it after, unless kKeepState
 * carries it into the next line. Measuring gives 0 until a font is active.
 */
#include "engine/windows/ft_text.h"

#include <algorithm>
#include <cstring>

#include "engine/core/debug_log.h"
#include "engine/core/mem_manager.h"
#include "engine/core/string_utils.h"
#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"

namespace {

MemManager& Pool() {
    static MemManager pool("FormattedText");
    return pool;
}

// The tag table, in the order the tag numbers follow.
enum Tag {
    kFont,
    kColor,
    kShadowColor,
    kFontName,
    kBold,
    kBoldEnd,
    kItalic,
    kItalicEnd,
    kSize,
    kDefaultFont,
    kDefaultColor,
    kSelect,
    kSelectEnd,
    kTagCount
};
// Scan finds a tag by its index here, so the names must stay in the order of the enum. Scan copies
// at most 15 characters of a name; the longest now, DEFAULTCOLOR, has 12. The match is case
// sensitive.
constexpr const char* kTagNames[kTagCount] = {"FONT",         "COLOR",  "SHADOWCOLOR", "FONTNAME", "BOLD",
                                              "/BOLD",        "ITALIC", "/ITALIC",     "SIZE",     "DEFAULTFONT",
                                              "DEFAULTCOLOR", "SELECT", "/SELECT"};

int TagIndex(const char* name) {
    for (int i = 0; i < kTagCount; ++i)
        if (std::strcmp(kTagNames[i], name) == 0)
            return i;
    return -1;
}

} // namespace

FTText::FTText() {
    ReserveBuffer(kInitialSize);
}

FTText::~FTText() {
    if (buffer_)
        Pool().Free(&buffer_);
}

// Grows the buffer and never shrinks it. The old block is freed after its contents are copied into
// the new, zeroed one, so a failed allocation returns 1 with the text intact.
int FTText::ReserveBuffer(uint32_t size) {
    if (size <= size_)
        return 0;
    char* grown = nullptr;
    if (Pool().Allocate(&grown, size, __FILE__, __LINE__) != ERRORSTATUS_OK || !grown)
        return 1;
    std::memset(grown, 0, size);
    if (buffer_) {
        std::memcpy(grown, buffer_, size_);
        Pool().Free(&buffer_);
    }
    buffer_ = grown;
    size_ = size;
    return 0;
}

int FTText::SetText(const char* text, int32_t length) {
    if (!text)
        text = "";
    const size_t n = length < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(length));
    if (n + 1 > size_ && ReserveBuffer(static_cast<uint32_t>(n + 1)) != 0)
        return 1;
    std::memcpy(buffer_, text, n);
    buffer_[n] = 0;
    position_ = 0;
    reported_ = false;
    return 0;
}

// A carriage return, a line feed or the two together count as one line end. With "ab", both
// characters and "cd", four characters go and the move takes "cd" with its zero. The position
// returns to 0 because the old one may lie past the shortened text.
void FTText::DropFirstLine() {
    if (!buffer_)
        return;
    const size_t used = std::strlen(buffer_);
    size_t end = 0;
    while (end < used && buffer_[end] != '\r' && buffer_[end] != '\n')
        ++end;
    if (end < used && buffer_[end] == '\r')
        ++end;
    if (end < used && buffer_[end] == '\n')
        ++end;
    // A text without a line end is one line: it goes whole.
    std::memmove(buffer_, buffer_ + end, used - end + 1);
    position_ = 0;
}

void FTText::AppendLine(const char* text) {
    if (!text || !buffer_)
        return;
    const size_t length = std::strlen(text);
    size_t used = std::strlen(buffer_);
    // Drop old lines to make room, but never past an empty buffer; a line longer than the whole
    // buffer grows it instead.
    while (used > 0 && size_ - used < length + 3) {
        DropFirstLine();
        used = std::strlen(buffer_);
    }
    if (size_ - used < length + 3 && ReserveBuffer(static_cast<uint32_t>(used + length + 3)) != 0)
        return;
    std::memcpy(buffer_ + used, text, length);
    std::memcpy(buffer_ + used + length, "\r\n", 3);
}

void FTText::SetDataManager(FTDataManager* data) {
    data_ = data;
    if (data && data->QuerySpriteManager()) {
        sprites_ = data->QuerySpriteManager();
        font16_.AssociateSpriteManager(sprites_);
    }
}

int FTText::SetDefaultColour(const char* name) {
    if (!data_ || !name || !data_->FindColor(name, FTColor::kNameSize))
        return 1;
    SafeStrNCpy(defaultColour_, name, sizeof defaultColour_);
    return 0;
}

int FTText::SetSelectColour(const char* name) {
    if (!data_ || !name || !data_->FindColor(name, FTColor::kNameSize))
        return 1;
    SafeStrNCpy(selectColour_, name, sizeof selectColour_);
    return 0;
}

int FTText::SetShadowColour(const char* name) {
    if (!data_ || !name)
        return 1;
    const FTColor* colour = data_->FindColor(name, FTColor::kNameSize);
    if (!colour) {
        DebugMessageF("Unable to find color %s", name);
        return 1;
    }
    SafeStrNCpy(shadowColourName_, name, sizeof shadowColourName_);
    shadow_ = colour;
    return 0;
}

void FTText::SetDefaultFont(const char* name) {
    SafeStrNCpy(defaultFont_, name ? name : "", sizeof defaultFont_);
}

// Makes the font current: its glyphs go into font16_, and its name is split into parts so that the
// BOLD, ITALIC, SIZE and FONTNAME tags can swap one part and look the font up with the others
// unchanged. Null keeps the font in force.
void FTText::SelectFont(const FTFont* font) {
    if (!font)
        return;
    font_ = font;
    font->Activate(&font16_, 1);
    baseline_ = font->QueryBaseline();
    FTDataManager::SplitFontName(font->name, family_, sizePart_, bold_, italic_);
}

void FTText::ResetColour() {
    if (data_)
        if (const FTColor* colour = data_->FindColor(defaultColour_, FTColor::kNameSize))
            colour_ = colour;
}

void FTText::ResetFont() {
    if (data_)
        SelectFont(data_->FindFontEntry(defaultFont_, FTFont::kNameSize));
}

const FTColor* FTText::ApplyColour(const char* name, size_t length) {
    if (!data_ || !name || length == 0)
        return nullptr;
    const FTColor* colour = data_->FindColor(name, length);
    if (colour)
        colour_ = colour;
    return colour;
}

const FTFont* FTText::ApplyFont(const char* name, size_t length) {
    if (!data_ || !name || length == 0)
        return nullptr;
    const FTFont* font = data_->FindFontEntry(name, length);
    SelectFont(font);
    return font;
}

// Fills in what is still unset and leaves a colour or font in force alone. Measuring returns 0
// until a font has been activated, so callers run this first.
void FTText::EnsureColourAndFont() {
    if (!colour_)
        ResetColour();
    if (!font_)
        ResetFont();
    if (!shadow_ && data_ && shadowColourName_[0])
        shadow_ = data_->FindColor(shadowColourName_, FTColor::kNameSize);
}

void FTText::Report(const char* text) {
    if (!reported_ && text)
        DebugMessage(text);
}

// CountLines and Draw both set reported_ when they finish their walk, so a bad tag is reported in
// the first pass over a text and not again at each repaint.
void FTText::ReportTag(const char* what) {
    if (reported_)
        return;
    DebugMessageF("Formatted text: %s", what);
    _AssertMsg("MWIN2", __LINE__);
}

void FTText::Restore(const State& state) {
    position_ = state.position;
    colour_ = state.colour;
    shadow_ = state.shadow;
    if (state.font != font_)
        SelectFont(state.font);
    // SelectFont ignores null, so a saved state without a font is put back by hand;
    // EnsureColourAndFont then loads the default again.
    if (!state.font)
        font_ = nullptr;
}

// Reads the token at pos without touching the position, colour or font. The token's next is where
// the walk goes on; at the terminating zero it equals pos, so a walk does not run past the text.
// buffer_ must not be null.
FTText::Token FTText::Scan(size_t pos) const {
    Token token;
    token.start = pos;
    const char* p = buffer_ + pos;
    const auto c = static_cast<uint8_t>(p[0]);
    token.next = pos + 1;
    if (c == 0) {
        token.kind = Kind::kEnd;
        token.next = pos;
    } else if (c == '\r') {
        token.kind = Kind::kLineEnd;
        if (p[1] == '\n')
            token.next = pos + 2;
    } else if (c == '\n') {
        token.kind = Kind::kLineEnd;
    } else if (c == '\\') {
        if (p[1] == 'n' || p[1] == 'N') {
            token.kind = Kind::kBreak;
            token.next = pos + 2;
        } else if (p[1] == 0) {
            token.kind = Kind::kEnd;
        } else {
            // The backslash goes and the character after it stays, whatever it is.
            token.kind = Kind::kChar;
            token.ch = static_cast<uint8_t>(p[1]);
            token.next = pos + 2;
        }
    } else if (c == '<' && (flags_ & kTags)) {
        token.kind = Kind::kChar;
        token.ch = '<';
        if (p[1] == '<') {
            token.next = pos + 2;
            return token;
        }
        // A tag name is a whole word of the table; anything else leaves "<" an ordinary character.
        char name[16];
        size_t n = 0;
        while (n + 1 < sizeof name && p[1 + n] && p[1 + n] != ' ' && p[1 + n] != '>')
            name[n] = p[1 + n], ++n;
        name[n] = 0;
        const char after = p[1 + n];
        const int tag = (after == ' ' || after == '>') ? TagIndex(name) : -1;
        if (tag < 0)
            return token;
        size_t close = 1 + n;
        while (p[close] && p[close] != '>')
            ++close;
        if (!p[close])
            return token; // unclosed: an ordinary "<", so the walk moves on
        // Blanks around the value are trimmed: in "<COLOR red >" at position 0 the value starts at
        // 7 with length 3, and next is 12.
        size_t value = 1 + n;
        while (value < close && p[value] == ' ')
            ++value;
        size_t end = close;
        while (end > value && p[end - 1] == ' ')
            --end;
        token.kind = Kind::kTag;
        token.tag = tag;
        token.valueStart = pos + value;
        token.valueLength = end - value;
        token.next = pos + close + 1;
    } else {
        token.kind = Kind::kChar;
        token.ch = c;
    }
    return token;
}

void FTText::FontByParts(const char* family, const char* size, const char* bold, const char* italic, bool boldTag) {
    const FTFont* font = data_ ? data_->FindFontByParts(family, size, bold, italic) : nullptr;
    if (font) {
        SelectFont(font);
        return;
    }
    if (boldTag && !reported_)
        DebugMessageF("Font %s%s%s%s does not exist", family, size, bold, italic);
    ReportTag("no such font variant");
}

void FTText::ApplyTag(const Token& token, bool drawing) {
    char value[kFontNameSize];
    const size_t length = std::min(token.valueLength, sizeof value - 1);
    std::memcpy(value, buffer_ + token.valueStart, length);
    value[length] = 0;
    const FTColor* before = colour_;
    // Unknown names keep what is in force, so nothing is drawn or measured through a missing entry.
    switch (token.tag) {
    case kFont:
        if (!ApplyFont(value, length))
            ReportTag("unknown font");
        break;
    case kColor:
        if (!ApplyColour(value, length))
            ReportTag("unknown colour");
        break;
    case kShadowColor:
        // Only the shadow takes it; the glyphs that follow keep the text colour.
        if (const FTColor* colour = data_ && length ? data_->FindColor(value, length) : nullptr)
            shadow_ = colour;
        else
            ReportTag("unknown shadow colour");
        break;
    case kFontName: {
        char family[kFontNameSize];
        SafeStrNCpy(family, value, sizeof family);
        FontByParts(family, sizePart_, bold_, italic_, false);
        break;
    }
    case kBold:
        FontByParts(family_, sizePart_, "B", italic_, true);
        break;
    case kBoldEnd:
        FontByParts(family_, sizePart_, "", italic_, true);
        break;
    case kItalic:
        FontByParts(family_, sizePart_, bold_, "I", false);
        break;
    case kItalicEnd:
        FontByParts(family_, sizePart_, bold_, "", false);
        break;
    case kSize: {
        char size[4];
        SafeStrNCpy(size, value, sizeof size);
        FontByParts(family_, size, bold_, italic_, false);
        break;
    }
    case kDefaultFont:
        ResetFont();
        break;
    case kDefaultColor:
    case kSelectEnd:
        // The end of a link goes back to the default colour, not to the one before the link: in
        // "<COLOR red>a<SELECT x>b</SELECT>c" the c has the default colour.
        ResetColour();
        break;
    case kSelect:
        if (data_)
            if (const FTColor* colour = data_->FindColor(selectColour_, FTColor::kNameSize))
                colour_ = colour;
        break;
    default:
        break;
    }
    if (drawing && colour_ != before)
        SelectColourOnCanvas(colour_);
}

void FTText::SelectColourOnCanvas(const FTColor* colour) const {
    if (colour && sprites_ && sprites_->QueryCanvas())
        colour->Select(sprites_->QueryCanvas());
}

int32_t FTText::Advance(uint8_t ch) const {
    return font16_.QueryCharWidth(ch);
}

// Finds where the line from position_ stops: end is where drawing stops and next is where the
// following line starts, and they differ by a swallowed blank or line end. Tags are applied on the
// way so that widths follow the font, then undone. With 10-pixel glyphs, no spacing, width 50 and
// kWordWrap, "ab cdef" gives {2, 3}: the d would reach 50, so the line falls back to the blank.
FTText::LineEnd FTText::FindLineEnd(int32_t width, uint32_t options) {
    const State saved = Save();
    const size_t start = position_;
    int32_t sum = 0, widest = 0;
    bool haveCandidate = false;
    LineEnd candidate, result;
    size_t pos = position_;
    for (;;) {
        const Token t = Scan(pos);
        if (t.kind == Kind::kEnd || t.kind == Kind::kLineEnd || t.kind == Kind::kBreak) {
            result = {t.start, t.next};
            break;
        }
        if (t.kind == Kind::kTag) {
            ApplyTag(t, false);
            candidate = {t.next, t.next}; // the tag's ">" can end a word-wrapped line
            haveCandidate = true;
            pos = t.next;
            continue;
        }
        const int32_t w = Advance(t.ch);
        if (sum + w >= width) {
            widest = std::max(widest, sum + w);
            if (t.ch == ' ' && !(options & kBlankWraps))
                result = {t.start, t.next};
            else
                result = {t.start, t.start};
            if ((options & kWordWrap) && haveCandidate)
                result = candidate;
            // A line always takes at least one character, so a word wider than the line breaks
            // inside it and no walk stands still.
            if (result.next <= start)
                result = {t.next, t.next};
            break;
        }
        sum += w + font16_.QuerySpacing();
        widest = std::max(widest, sum);
        if (t.ch == ' ') {
            candidate = {t.start, t.next};
            haveCandidate = true;
        }
        pos = t.next;
    }
    Restore(saved);
    widestWrapped_ = static_cast<uint16_t>(std::max<int32_t>(widestWrapped_, std::min(widest, 0xFFFF)));
    return result;
}

// Walks one line from position_, drawing it or, with kMeasureOnly, just applying its tags, and
// returns where the next line starts. With kKeepState the position, colour and font stay advanced
// for the next call; otherwise they are put back and the caller has to use the return value. y is
// the baseline, so fonts of different heights line up.
size_t FTText::DrawLine(int32_t x, int32_t y, int32_t width, uint32_t options) {
    const State saved = Save();
    const bool measure = (options & kMeasureOnly) != 0;
    const bool wrap = (options & (kWrapAnywhere | kWordWrap)) != 0;
    if (!measure)
        SelectColourOnCanvas(colour_);
    LineEnd line{static_cast<size_t>(-1), static_cast<size_t>(-1)};
    if (wrap)
        line = FindLineEnd(width, options);
    int32_t adv = 0;
    if ((flags_ & kRightAligned) && !measure) {
        const int32_t lineWidth = QueryLineWidth(wrap ? line.end : static_cast<size_t>(-1));
        // A line of 60 in a width of 100 starts at 39. The one pixel held back lets the last glyph
        // of unwrapped text pass the width test below, which refuses a glyph that reaches the
        // width.
        adv = width - 1 - std::min(lineWidth, width);
    }
    size_t pos = position_, next = position_;
    for (;;) {
        if (wrap && pos >= line.end) {
            next = line.next;
            break;
        }
        const Token t = Scan(pos);
        if (t.kind == Kind::kEnd) {
            next = t.start;
            break;
        }
        if (t.kind == Kind::kLineEnd || (t.kind == Kind::kBreak && wrap)) {
            next = t.next;
            break;
        }
        if (t.kind == Kind::kBreak) { // dropped from unwrapped text
            pos = t.next;
            continue;
        }
        if (t.kind == Kind::kTag) {
            ApplyTag(t, !measure);
            pos = t.next;
            continue;
        }
        const int32_t w = Advance(t.ch);
        if (!wrap && adv + w >= width) {
            // The rest of the line is skipped, its tags unread.
            size_t skip = t.start;
            Token rest = Scan(skip);
            while (rest.kind != Kind::kEnd && rest.kind != Kind::kLineEnd) {
                skip = rest.next;
                rest = Scan(skip);
            }
            next = rest.next;
            break;
        }
        if (!measure && font16_.IsActive() && t.ch != ' ') {
            if ((options & kShadow) && shadow_) {
                SelectColourOnCanvas(shadow_);
                font16_.PutCharacter(x + adv + shadowOffset_, y - baseline_ + shadowOffset_, t.ch, nullptr);
                SelectColourOnCanvas(colour_);
            }
            font16_.PutCharacter(x + adv, y - baseline_, t.ch, nullptr);
        }
        adv += w + font16_.QuerySpacing();
        pos = t.next;
    }
    // A line broken at the width does not leave an empty line behind when a line end follows.
    if (wrap && next == line.next && next < std::strlen(buffer_)) {
        // This applies when one glyph is wider than the line: the break is {1, 1} and a line end
        // stands at 1. A line that stopped at its own line end has a different end and next, so an
        // empty line after it survives.
        const Token after = Scan(next);
        if (after.kind == Kind::kLineEnd && line.end == line.next)
            next = after.next;
    }
    position_ = next;
    if (!(options & kKeepState))
        Restore(saved);
    return next;
}

// Tags in the skipped lines stay in force, as a line further down may depend on a font or colour
// set above it.
void FTText::SkipLines(int32_t lines, uint32_t options, int32_t width) {
    for (int32_t i = 0; i < lines && Scan(position_).kind != Kind::kEnd; ++i)
        DrawLine(0, 0, width, options | kKeepState | kMeasureOnly);
}

// Counts from position_ with the left margin taken off, as Draw does, so both break alike for the
// same options and width. The loop ends because DrawLine moves forward by at least one token.
int32_t FTText::CountLines(uint32_t options, int32_t width) {
    if (!buffer_ || !font16_.IsActive())
        return 0;
    const State saved = Save();
    int32_t lines = 0;
    const int32_t lineWidth = width - marginX_;
    while (Scan(position_).kind != Kind::kEnd) {
        DrawLine(0, 0, lineWidth, options | kKeepState | kMeasureOnly);
        ++lines;
    }
    Restore(saved);
    reported_ = true;
    return lines;
}

// Counts by line ends, without wrapping and without needing a font. Two lines count as 2 whether
// or not the second has a line end of its own, and a break written out as a backslash and n does
// not count.
int32_t FTText::CountRawLines() const {
    if (!buffer_ || !buffer_[0])
        return 0;
    int32_t lines = 1;
    for (size_t pos = 0;;) {
        const Token t = Scan(pos);
        if (t.kind == Kind::kEnd)
            break;
        if (t.kind == Kind::kLineEnd && Scan(t.next).kind != Kind::kEnd)
            ++lines;
        pos = t.next;
    }
    return lines;
}

int32_t FTText::QueryMaxWrappedWidth(uint32_t options, int32_t width) {
    widestWrapped_ = 0;
    CountLines(options, width);
    return widestWrapped_;
}

// The result is also kept in widestUnwrapped_, which centring in Draw reads, so run this after a
// text or font change and before drawing. A written-out break does not end a line here, matching
// how DrawLine drops it from unwrapped text.
int32_t FTText::QueryWidestUnwrapped() {
    if (!buffer_ || !font16_.IsActive())
        return 0;
    const State saved = Save();
    int32_t widest = 0, sum = 0;
    for (size_t pos = position_;;) {
        const Token t = Scan(pos);
        if (t.kind == Kind::kEnd)
            break;
        if (t.kind == Kind::kLineEnd) {
            sum = 0;
        } else if (t.kind == Kind::kTag) {
            ApplyTag(t, false);
        } else if (t.kind == Kind::kChar) {
            sum += Advance(t.ch) + font16_.QuerySpacing();
            widest = std::max(widest, sum);
        }
        pos = t.next;
    }
    Restore(saved);
    widestUnwrapped_ = static_cast<uint16_t>(std::min(widest, 0xFFFF));
    return widestUnwrapped_;
}

int32_t FTText::QueryLineWidth(size_t end) {
    if (!buffer_ || !font16_.IsActive())
        return 0;
    const State saved = Save();
    int32_t sum = 0;
    for (size_t pos = position_; pos < end;) {
        const Token t = Scan(pos);
        if (t.kind == Kind::kEnd || t.kind == Kind::kLineEnd)
            break;
        if (t.kind == Kind::kTag)
            ApplyTag(t, false);
        else if (t.kind == Kind::kChar)
            sum += Advance(t.ch) + font16_.QuerySpacing();
        pos = t.next;
    }
    Restore(saved);
    return sum;
}

// Starts from the height of the current font and lets a tag raise it: 16 followed by a 24-pixel
// font gives 24 with that font's baseline, while a 10-pixel one changes nothing. When no font is
// active it returns 0 and leaves the caller's baseline as it was.
int32_t FTText::QueryLineHeight(size_t end, int wholeText, int16_t* baseline) {
    if (!buffer_ || !font16_.IsActive())
        return 0;
    const State saved = Save();
    int32_t height = font16_.QueryCharHeight(Font::kMetricsGlyph);
    int16_t line = baseline_;
    for (size_t pos = wholeText ? 0 : position_; wholeText || pos < end;) {
        const Token t = Scan(pos);
        if (t.kind == Kind::kEnd || (!wholeText && t.kind == Kind::kLineEnd))
            break;
        if (t.kind == Kind::kTag) {
            ApplyTag(t, false);
            const int32_t h = font16_.QueryCharHeight(Font::kMetricsGlyph);
            if (h > height) {
                height = h;
                line = baseline_;
            }
        }
        pos = t.next;
    }
    Restore(saved);
    if (baseline)
        *baseline = line;
    return height;
}

// Draws up to the given number of lines from position_, or the rest of the text for -1, and
// returns where it stopped; position, colour and font are put back. Skipped lines count towards
// that number: they are walked for their tags and still move y down.
size_t FTText::Draw(int32_t x, int32_t y, int32_t lines, int32_t skip, uint32_t options, int32_t width,
                    int32_t height) {
    if (!buffer_)
        return 0;
    const State saved = Save();
    x += marginX_;
    y += marginY_;
    const int32_t lineWidth = width - marginX_;
    // The block is centred by its widest line, and both x and the margin are replaced: 120 in a
    // width of 200 starts at 40.
    if ((flags_ & kCentred) && widestUnwrapped_ < lineWidth)
        x = (lineWidth - widestUnwrapped_) / 2;
    auto heightOfLine = [this, lineWidth, options] {
        const LineEnd line = FindLineEnd(lineWidth, options);
        return QueryLineHeight(line.end, 0, nullptr);
    };
    if ((flags_ & kCentredVertically) && lines != -1) {
        const int32_t step = (options & kTallLines) ? heightOfLine() : lineStep_;
        // Three 16-pixel lines in a height of 100 with no margin move down (100 - 48) / 2 = 26; a
        // block too tall stays at the top.
        const int32_t offset = (height - 2 * marginY_ - step * lines) / 2;
        if (offset > 0)
            y += offset;
    }
    size_t result = position_;
    for (int32_t i = 0; (lines == -1 || i < lines) && Scan(position_).kind != Kind::kEnd; ++i) {
        result = DrawLine(x, y, lineWidth, options | kKeepState | (i < skip ? kMeasureOnly : 0));
        // position_ already stands on the next line here, so with kTallLines the step is the
        // height of the line about to be drawn.
        y += (options & kTallLines) ? heightOfLine() : lineStep_;
    }
    Restore(saved);
    reported_ = true;
    return result;
}

size_t FTText::FindCharacterAt(int32_t x) {
    // The x serves as a line width: with 10-pixel glyphs, no spacing and x 25, the third glyph
    // would reach 30 and does not fit, so the line ends in front of it and that is the character
    // hit.
    LineEnd line = FindLineEnd(x, kWrapAnywhere | kBlankWraps);
    size_t pos = line.end;
    for (Token t = Scan(pos); t.kind == Kind::kTag; t = Scan(pos))
        pos = t.next;
    return pos;
}

// Looks for the last open tag before position that no close tag follows; nesting is not counted,
// so one close ends the passage. In "<SELECT a>go</SELECT>" position 10 is inside with start 0,
// and position 21 is outside. start is left untouched when the result is 0.
int FTText::FindEnclosingTag(const char* open, const char* close, size_t position, size_t* start) {
    if (!buffer_)
        return 0;
    const int openTag = TagIndex(open), closeTag = TagIndex(close);
    bool inside = false;
    size_t opened = 0;
    for (size_t pos = 0;;) {
        const Token t = Scan(pos);
        if (t.kind == Kind::kEnd || t.start >= position)
            break;
        if (t.kind == Kind::kTag && t.tag == openTag) {
            inside = true;
            opened = t.start;
        } else if (t.kind == Kind::kTag && t.tag == closeTag) {
            inside = false;
        }
        pos = t.next;
    }
    if (inside && start)
        *start = opened;
    return inside ? 1 : 0;
}

// The value points into the buffer and is not terminated at its end: the returned length bounds
// it, and it holds until the text changes.
size_t FTText::QueryTagValue(size_t start, const char** value) {
    const Token t = Scan(start);
    if (t.kind != Kind::kTag) {
        if (value)
            *value = nullptr;
        return 0;
    }
    if (value)
        *value = buffer_ + t.valueStart;
    return t.valueLength;
}
