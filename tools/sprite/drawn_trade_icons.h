#pragma once
// The trade screen's item-kind icons, drawn by code: "tradeicon:N" (24 pixels, the category
// lists' titles), "tradeicon:small:N" and "tradeicon:lit:N" (16 pixels, an offer entry and a chosen
// one) for the six kinds of item 1 to 6: 1 money and influence (a gold coin), 2 trade goods (a crate), 3 treaties (a
// sealed scroll), 4 star systems (a star), 5 technologies (an atom), 6 ships (a hull seen from
// above). Flat glyphs with a dark outline.
#include <string>

#include "tools/sprite/picture.h"

namespace sprite_tool {

inline constexpr int kTradeIconKinds = 6;
inline constexpr int kTradeIconSize = 24, kTradeIconSmallSize = 16;

// False for a name that is not a trade icon.
bool DrawTradeIconPicture(const std::string& name, Picture* picture);

} // namespace sprite_tool
