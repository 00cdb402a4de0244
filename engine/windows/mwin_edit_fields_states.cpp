/*
 * Finds the sprites and names that a row's graphic has in the layout book and holds them in the
 * object for the code that builds the controls. LookUpStates overwrites the results of the row
 * before it, so SizeControl and ScrollBarSprites have to run before the next lookup. A state of -1
 * means the book has no such tag, and both helpers choose what to apply by testing for it.
 */
#include "engine/windows/mwin_edit_fields.h"

#include <cstring>
#include <initializer_list>
#include <string>

#include "engine/core/book_tag.h"
#include "engine/core/debug_log.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/mwin_scroll_bar.h"

// The sprite states a row finds in its layout book under "<graphic>_<state>".

namespace {

// Indexed by the state constants, so the order here must match theirs. The last three must stay
// adjacent, because the lookup reaches them by counting on from the font state, and "LBLineSize"
// must come just before them, as it ends the exact-name search.
const char* const kStateNames[kStateCount] = {"SizePos",    "BG",      "FG",        "BGUp",    "BGDown",    "FGUp",
                                              "FGDown",     "HLUp",    "HLDown",    "TopBGUp", "TopBGDown", "TopFGUp",
                                              "TopFGDown",  "TopHLUp", "TopHLDown", "BotBGUp", "BotBGDown", "BotFGUp",
                                              "BotFGDown",  "BotHLUp", "BotHLDown", "Tab",     "SBBG",      "SBSizePos",
                                              "LBLineSize", "Font",    "HLFont",    "Cursor"};

} // namespace

const char* MWinFieldStateName(int state) {
    return state >= 0 && state < kStateCount ? kStateNames[state] : "";
}

void MWinEditFields::LookUpStates(const char* graphic) {
    // Cleared before the early return, so that a row without a graphic does not inherit the
    // sprites or tags of the row before it.
    for (int i = 0; i < kStateCount; ++i)
        states_[i] = -1;
    fontTag_[0] = hlFontTag_[0] = cursorTag_[0] = '\0';
    if (!graphic[0] || !sprites_ || book_ == 0xFFFF)
        return;
    for (int i = 0; i < kStateLBLineSize + 1; ++i) {
        const std::string name = std::string(graphic) + "_" + kStateNames[i];
        uint16_t item = 0;
        if (sprites_->FindTag(book_, name.c_str(), &item, 0) == ERRORSTATUS_OK)
            states_[i] = static_cast<int16_t>(item);
    }
    char* values[3] = {fontTag_, hlFontTag_, cursorTag_};
    for (int i = 0; i < 3; ++i) {
        const std::string prefix = std::string(graphic) + "_" + kStateNames[kStateFont + i];
        uint16_t item = 0;
        // These tags carry their value in their own name, so they are searched by prefix.
        // "Ok_Cursor_Arrow" matches the prefix "Ok_Cursor", which leaves "_Arrow", and dropping
        // the separator gives "Arrow".
        if (sprites_->FindTag(book_, prefix.c_str(), &item, BookTag::kFindPrefix) != ERRORSTATUS_OK)
            continue;
        const char* name = sprites_->QueryTagName(book_, item);
        if (!name || std::strncmp(name, prefix.c_str(), prefix.size()) != 0)
            continue;
        // The value follows the prefix and one separator; a tag equal to the prefix has none.
        const char* rest = name + prefix.size();
        if (*rest)
            ++rest;
        std::strncpy(values[i], rest, sizeof fontTag_ - 1);
        // strncpy adds no terminator when the value fills the space, so the last byte is set by
        // hand. One size serves all three buffers, so none may be shorter than the font buffer.
        values[i][sizeof fontTag_ - 1] = '\0';
        states_[kStateFont + i] = static_cast<int16_t>(item);
    }
}

// Tries the sizing sprite, then the background, then the caller's fallback state, where -1 means
// there is none. A failure is only logged, and the control keeps the size and position it had.
void MWinEditFields::SizeControl(MWin* control, const MWinFieldDef& row, int fallback) {
    int16_t sizing = states_[kStateSizePos];
    if (sizing < 0)
        sizing = states_[kStateBG];
    if (sizing < 0 && fallback >= 0)
        sizing = states_[fallback];
    if (sizing < 0 || control->SizeToSprite(book_, static_cast<uint16_t>(sizing), sprites_, 1) != 0)
        DebugMessageF("MWinEditFields::Create - Unable to find sprite sizing graphic for %s", row.graphic);
}

// The scroll-bar states of the row's graphic, alike for a scroll-bar row and for the scroll bar of
// a list or formatted-text row; each group is handed over only when the book has one of it, so a
// bar without arrow sprites keeps its bevelled arrows.
void MWinEditFields::ScrollBarSprites(MWinScrollBar* bar) {
    auto any = [&](std::initializer_list<int> states) {
        for (int state : states)
            if (states_[state] >= 0)
                return true;
        return false;
    };
    if (any({kStateTopBGUp, kStateTopBGDown, kStateBotBGUp, kStateBotBGDown, kStateTab}))
        bar->SetSprites(book_, Sprite(states_[kStateTopBGUp]), Sprite(states_[kStateTopBGDown]),
                        Sprite(states_[kStateBotBGUp]), Sprite(states_[kStateBotBGDown]), Sprite(states_[kStateTab]));
    if (any({kStateTopFGUp, kStateTopFGDown, kStateTopHLUp, kStateTopHLDown, kStateBotFGUp, kStateBotFGDown,
             kStateBotHLUp, kStateBotHLDown}))
        bar->SetArrowSprites(book_, Sprite(states_[kStateTopFGUp]), Sprite(states_[kStateTopFGDown]),
                             Sprite(states_[kStateTopHLUp]), Sprite(states_[kStateTopHLDown]),
                             Sprite(states_[kStateBotFGUp]), Sprite(states_[kStateBotFGDown]),
                             Sprite(states_[kStateBotHLUp]), Sprite(states_[kStateBotHLDown]));
    if (states_[kStateSBBG] >= 0)
        bar->SetSliderBackground(book_, Sprite(states_[kStateSBBG]));
}
