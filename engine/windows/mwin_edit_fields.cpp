/*
 * Holds the shared tool-tip table and record pool, and the set-up state of a field builder: its
 * fonts and its registered custom types.
 */
#include "engine/windows/mwin_edit_fields.h"

#include "engine/core/mem_manager.h"

namespace {

BookStringTable* gToolTips = nullptr;

} // namespace

void MWinSetToolTipStrings(BookStringTable* strings) {
    gToolTips = strings;
}
BookStringTable* MWinQueryToolTipStrings() {
    return gToolTips;
}

MemManager* MWinEditFieldsPool() {
    // Built on the first call, so it is ready even for callers that run during static
    // initialisation.
    static MemManager pool("EditFields");
    return &pool;
}

MWinEditFields::MWinEditFields() = default;
MWinEditFields::MWinEditFields(SpriteManager* sprites) : sprites_(sprites) {}
MWinEditFields::~MWinEditFields() {
    Reset();
}

void MWinEditFields::Reset() {
    highlight_ = 0;
    font_ = hlFont_ = _FontDef{};
    hasFont_ = hasHLFont_ = false;
    sprites_ = nullptr;
    y_ = width_ = bottom_ = half_ = third_ = rest_ = 0;
    column_ = 0;
    tallest_ = 0;
    list_ = nullptr;
    types_.clear();
}

// The fonts are copied, so the caller's may go away; null clears one.
void MWinEditFields::SetFonts(const _FontDef* font, const _FontDef* hlFont) {
    hasFont_ = font != nullptr;
    font_ = font ? *font : _FontDef{};
    hasHLFont_ = hlFont != nullptr;
    hlFont_ = hlFont ? *hlFont : _FontDef{};
}

int MWinEditFields::RegisterFieldType(int32_t type, MWinFieldCreate create, MWinFieldUpdate update,
                                      MWinFieldMessage message) {
    // Built-in types and repeats are refused, so the first registration stands: 21 and -4 pass, 20
    // and -3 do not.
    if (!IsCustomFieldType(type) || FindType(type))
        return 1;
    types_.push_back({type, create, update, message});
    return 0;
}

// The pointer lasts until the next registration, which may move the vector.
MWinFieldType* MWinEditFields::FindType(int32_t type) {
    for (MWinFieldType& t : types_)
        if (t.type == type)
            return &t;
    return nullptr;
}
