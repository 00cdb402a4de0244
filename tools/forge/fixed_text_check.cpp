/*
 * Compares the size of a control's fixed words with the space the control leaves them, and adds a
 * message to the caller's list for what does not fit. CheckCaptions works out the room from the
 * forge's own margins, CheckStringTexts from the game's through GameTextRoom. The measuring and
 * the string lookup come in as functions, so nothing here opens a font or a string table. Both
 * checks go on after a fault.
 */
#include "tools/forge/fixed_text_check.h"

#include "tools/forge/forge_paint.h"

namespace forge {

namespace {

constexpr int kLabelMargin = 4;
// A forged face's caption keeps clear of its bevel by two pixels on each side.
constexpr int kFaceMargin = 2;

std::string Where(const Layout& layout, const std::string& file, const Control& c) {
    return file + ":" + std::to_string(c.lineNumber) + ": layout " + layout.book + ", " + c.name + ": ";
}

void Report(const Layout& layout, const std::string& file, const Control& c, const std::string& text, int needed,
            int room, const char* across, std::vector<std::string>* errors) {
    errors->push_back(Where(layout, file, c) + "\"" + text + "\" is " + std::to_string(needed) + " px " + across +
                      ", its box " + std::to_string(room) + " px");
}

} // namespace

int GameTextRoom(const Control& c) {
    // A label 68 wide leaves 60 for its text, and a button 62 wide leaves 60 too; other kinds
    // share the button's rule.
    return c.kind == "label" ? c.width - 2 * kLabelMargin : c.width - 2;
}

void CheckCaptions(const Layout& layout, const std::string& file, const MeasureText& forgeMeasure,
                   std::vector<std::string>* errors) {
    for (const Control& c : layout.controls) {
        if (c.caption.empty())
            continue;
        int room = 0;
        std::string font = c.font;
        if (c.kind == "panel") {
            room = paint::PanelCaptionRoom(c.width);
            // A panel without font= is measured in the panel caption font; buttons and toggles
            // pass their font on as it stands, even when it is empty.
            font = font.empty() ? paint::kPanelCaptionFont : font;
        } else if (c.kind == "button") {
            room = c.width - 2 * kFaceMargin;
        } else if (c.kind == "toggle") {
            room = c.width - paint::LampWidth(c.height) - kFaceMargin;
        } else {
            continue; // the other kinds draw no caption
        }
        TextSize size;
        if (forgeMeasure(font, c.caption, &size) && size.width > room)
            Report(layout, file, c, c.caption, size.width, room, "wide", errors);
    }
}

void CheckStringTexts(const Layout& layout, const std::string& file, const LookUpString& strings,
                      const MeasureText& gameMeasure, std::vector<std::string>* errors) {
    for (const Control& c : layout.controls)
        for (const Control::StringName& name : c.strings) {
            std::string text;
            if (!strings(name.book, name.key, &text)) {
                errors->push_back(Where(layout, file, c) + "the string table has no [" + name.key + "] in " +
                                  name.book);
                continue;
            }
            TextSize size;
            if (!gameMeasure(c.font, text, &size)) {
                errors->push_back(Where(layout, file, c) + "the game has no font " + c.font);
                continue;
            }
            const int room = GameTextRoom(c);
            // Width and height are tested apart, so one text can give two faults. A text exactly
            // as large as its room fits.
            if (size.width > room)
                Report(layout, file, c, text, size.width, room, "wide", errors);
            if (size.height > c.height)
                Report(layout, file, c, text, size.height, c.height, "tall", errors);
        }
}

} // namespace forge
