/*
 * Turns a picture's name into pixels. DrawPicture tries the numbered star frames first, then the
 * character grids held in this source, then hands the name to another drawer chosen by its prefix,
 * with the control pictures as the last resort. DrawnPictureNames builds a list of names from the
 * same grid table and the same counts, so a cursor or star frame added to those shows up in both.
 * The two tables are built once, on first use, and are not changed afterwards.
 */
#include "tools/sprite/drawn_pictures.h"

#include <cstring>
#include <string>

#include "tools/sprite/drawn_battle.h"
#include "tools/sprite/drawn_economy_icons.h"
#include "tools/sprite/drawn_trade_icons.h"
#include "tools/sprite/drawn_emblems.h"
#include "tools/sprite/drawn_event_icons.h"
#include "tools/sprite/drawn_map_objects.h"
#include "tools/sprite/drawn_panels.h"
#include "tools/sprite/drawn_planets.h"
#include "tools/sprite/drawn_ships.h"
#include "tools/sprite/drawn_star.h"
#include "tools/sprite/drawn_stations.h"
#include "tools/sprite/drawn_troops.h"

#include "tools/sprite/control_pictures.h"

namespace sprite_tool {

namespace {

// One cursor as text, a string for each pixel row. DrawPicture takes the width from the first row,
// so there must be at least one row and the others should be as long.
struct Drawing {
    const char* name;
    // Counted in pixels from the top left corner: the arrow's 0, 0 is its tip, and the cross's 7,
    // 7 is the middle of its 15 by 15 grid.
    int hotX, hotY;
    std::vector<const char*> rows;
};

// The order of the entries is the order in which DrawnPictureNames lists them, so a new entry in
// the middle shifts the position of the names after it.
const std::vector<Drawing>& Drawings() {
    static const std::vector<Drawing> drawings = {
        {"arrow",
         0,
         0,
         {"#           ", "##          ", "#o#         ", "#oo#        ", "#ooo#       ", "#oooo#      ",
          "#ooooo#     ", "#oooooo#    ", "#ooooooo#   ", "#oooooooo#  ", "#ooooooooo# ", "#oooooo#####",
          "#ooo#oo#    ", "#oo# #oo#   ", "#o#  #oo#   ", "##    #oo#  ", "#     #oo#  ", "       #oo# ",
          "        ##  "}},
        {"wait",
         5,
         8,
         {"###########", "#ooooooooo#", " #ooooooo# ", " #ooooooo# ", "  #ooooo#  ", "   #ooo#   ", "    #o#    ",
          "     #     ", "     #     ", "    #o#    ", "   #ooo#   ", "  #ooooo#  ", " #ooooooo# ", " #ooooooo# ",
          "#ooooooooo#", "###########"}},
        {"cross",
         7,
         7,
         {"      ###      ", "      #o#      ", "      #o#      ", "      #o#      ", "      #o#      ",
          "      #o#      ", "#######o#######", "#ooooooooooooo#", "#######o#######", "      #o#      ",
          "      #o#      ", "      #o#      ", "      #o#      ", "      #o#      ", "      ###      "}},
        {"ibeam",
         3,
         8,
         {"### ###", "#ooooo#", "###o###", "  #o#  ", "  #o#  ", "  #o#  ", "  #o#  ", "  #o#  ", "  #o#  ", "  #o#  ",
          "  #o#  ", "  #o#  ", "  #o#  ", "###o###", "#ooooo#", "### ###"}},
    };
    return drawings;
}

} // namespace

// The reference stays good until the program ends, because the list is a static filled by the
// lambda on the first call.
const std::vector<std::string>& DrawnPictureNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const Drawing& d : Drawings())
            list.push_back(d.name);
        // The names are put together just as DrawPicture puts them together for its comparison;
        // the two must change together.
        for (int frame = 0; frame < kStarFrames; ++frame)
            list.push_back("star" + std::to_string(frame));
        for (const std::string& name : ControlPictureNames())
            list.push_back(name);
        // Counts down from full strength: att:4, att:3, att:2, att:1, then the same for def.
        for (const char* side : {"att", "def"})
            for (int quarters = 4; quarters >= 1; --quarters)
                list.push_back(std::string("troop:") + side + ":" + std::to_string(quarters));
        // Event icons, research fields and trade icons are numbered from 1, while star frames,
        // gear colours and economy levels start at 0.
        for (int kind = 1; kind <= kEventIcons; ++kind)
            list.push_back("eventicon:" + std::to_string(kind));
        // Small and large alternate, so field 1 gives two neighbouring names before field 2
        // begins.
        for (int field = 1; field <= kResearchFields; ++field) {
            list.push_back("research:small:" + std::to_string(field));
            list.push_back("research:large:" + std::to_string(field));
        }
        for (int colour = 0; colour < kGearColours; ++colour)
            list.push_back("gear:" + std::to_string(colour));
        for (const char* kind : {"mil", "soc", "res"})
            for (int level = 0; level < kEconomyIconLevels; ++level)
                list.push_back(std::string("deicon:") + kind + ":" + std::to_string(level));
        // The plain size adds no word of its own: kind 1 gives tradeicon:1, tradeicon:small:1 and
        // tradeicon:lit:1.
        for (int kind = 1; kind <= kTradeIconKinds; ++kind)
            for (const char* size : {"", "small:", "lit:"})
                list.push_back(std::string("tradeicon:") + size + std::to_string(kind));
        return list;
    }();
    return names;
}

bool DrawPicture(const std::string& name, Picture* picture) {
    for (int frame = 0; frame < kStarFrames; ++frame) {
        // The whole name has to match, so a name that merely begins with "star" goes on to the
        // tests below.
        if (name == "star" + std::to_string(frame)) {
            DrawStar(frame, picture);
            return true;
        }
    }
    for (const Drawing& d : Drawings()) {
        if (name != d.name)
            continue;
        // All rows are cut to this width, and the loop below stops early at the end of a shorter
        // row, so it never reads past a string.
        const int width = static_cast<int>(std::strlen(d.rows[0]));
        *picture = Picture(width, static_cast<int>(d.rows.size()));
        picture->hotX = d.hotX;
        picture->hotY = d.hotY;
        for (int y = 0; y < picture->height; ++y)
            for (int x = 0; x < width && d.rows[y][x]; ++x) {
                const char c = d.rows[y][x];
                // Any other character leaves the pixel as the new Picture made it, with neither
                // colour nor mask written.
                if (c != '#' && c != 'o')
                    continue;
                picture->colors[picture->Index(x, y)] = c == '#' ? 0x000000 : 0xFFFFFF;
                picture->mask[picture->Index(x, y)] = 255;
            }
        return true;
    }
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // prefix test. Once a prefix matches, that drawer's answer is final: a malformed ship name
    // gives false and is not offered to the control pictures.
    if (name.rfind("ship:", 0) == 0)
        return DrawShipPicture(name, picture);
    if (name.rfind("weapon:", 0) == 0 || name.rfind("damage:", 0) == 0)
        return DrawBattlePicture(name, picture);
    if (name.rfind("ecobase:", 0) == 0 || name.rfind("battlebase:", 0) == 0 || name.rfind("resource:", 0) == 0)
        return DrawStationPicture(name, picture);
    if (name.rfind("mapstar:", 0) == 0 || name.rfind("anomaly:", 0) == 0 || name.rfind("bracket:", 0) == 0 ||
        name.rfind("cursor:", 0) == 0 || name.rfind("explosion:", 0) == 0 || name.rfind("order:", 0) == 0)
        return DrawMapObjectPicture(name, picture);
    if (name.rfind("troop:", 0) == 0)
        return DrawTroopPicture(name, picture);
    if (name.rfind("eventicon:", 0) == 0)
        return DrawEventIconPicture(name, picture);
    if (name.rfind("research:", 0) == 0)
        return DrawResearchIconPicture(name, picture);
    if (name.rfind("gear:", 0) == 0)
        return DrawGearPicture(name, picture);
    if (name.rfind("shippanel:", 0) == 0)
        return DrawPanelPicture(name, picture);
    if (name.rfind("deicon:", 0) == 0)
        return DrawEconomyIconPicture(name, picture);
    if (name.rfind("tradeicon:", 0) == 0)
        return DrawTradeIconPicture(name, picture);
    if (name.rfind("planet:", 0) == 0 || name.rfind("prodicon:", 0) == 0)
        return DrawPlanetPicture(name, picture);
    // Since prefixes are tested at the start of the name, "logo:" does not catch "flogo:", nor
    // "icon:" an "eventicon:" name; each needs its own test.
    if (name.rfind("logo:", 0) == 0 || name.rfind("flogo:", 0) == 0 || name.rfind("icon:", 0) == 0 ||
        name.rfind("arrows:", 0) == 0)
        return DrawEmblemPicture(name, picture);
    // Control pictures are reached by having no known prefix, so a new one must not begin with any
    // of those above.
    return DrawControlPicture(name, picture);
}

} // namespace sprite_tool
