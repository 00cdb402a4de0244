/*
 * Shows one picture, chosen by a planet's surface class, in a child window built from a small
 * field table. CreatePlanetSurfaceWin makes the window, and the constructor sizes it and creates
 * the picture field before anyone can set a class. SetSurfaceClass then turns the class into a
 * picture number, writes the file path and hands it to that field. Messages go through Callback to
 * the field system, and a file-scope pointer lets other code find the newest window.
 */
#include "game/screens/main/planet_surface_win.h"

#include <cstdio>

#include "engine/core/debug_log.h"
#include "engine/shell/shell.h"
#include "game/screens/widgets/game_window_types.h"
#include "game/shell/field_row.h"

namespace {

classPlanetSurfaceWin* g_surface = nullptr;

const MWinFieldDef kRows[] = {
    FieldRow(kFieldGroup, "Background", classPlanetSurfaceWin::kPictureKey, "", kFieldParent),
    FieldRow(kFieldEndNested, "", 0),
    FieldRow(kFieldEnd, "", 0),
};

} // namespace

// Six listed classes borrow the picture of the class just below them, so 7 gives 6 and 19 gives
// 18, while 5 stays 5. Classes 20 to 25 give 20 and all from 26 up give 26.
uint32_t SurfacePictureOfClass(uint32_t c) {
    if (c >= 26)
        return 26;
    if (c >= 20)
        return 20;
    switch (c) {
    case 4:
    case 7:
    case 9:
    case 12:
    case 17:
    case 19:
        return c - 1;
    default:
        return c;
    }
}

classPlanetSurfaceWin* QueryPlanetSurfaceWin() {
    return g_surface;
}

classPlanetSurfaceWin::classPlanetSurfaceWin(MWin* parent, Canvas* canvas, SpriteManager* sprites, FTDataManager* fonts,
                                             uint16_t book, const int16_t* states)
    : MWin(parent), fields_(sprites) {
    fields_.SetDataManager(fonts);
    SetCanvas(canvas);
    SetSpriteManager(sprites);
    SetMessageCallback(Callback);
    // The size position state wins unless it is negative, then the background state is used. Null
    // states give -1, which skips SizeToSprite and only logs.
    const int16_t sizing = states ? (states[kStateSizePos] >= 0 ? states[kStateSizePos] : states[kStateBG]) : -1;
    if (sizing < 0 || SizeToSprite(book, static_cast<uint16_t>(sizing), sprites, 1) != 0)
        DebugMessage("classPlanetSurfaceWin - Unable to find sprite sizing graphic");
    group_.parent = this;
    group_.table = kRows;
    RegisterGameWindowTypes(&fields_);
    SetName("PlanetSurface");
    int16_t y = 0, next = 1;
    fields_.Create(&group_, 0, &y, 0, 0, &next, kLayout, 0);
    SetAlwaysRedraw(0);
    g_surface = this;
    fields_.Update(&group_);
}

classPlanetSurfaceWin::~classPlanetSurfaceWin() {
    // A newer window may have taken the pointer over, so it is cleared only by its current holder.
    if (g_surface == this)
        g_surface = nullptr;
    DeleteAllChildren();
}

MWin* classPlanetSurfaceWin::QueryControl(uint16_t key) {
    return fields_.QueryFieldWindow(key, &group_);
}

void classPlanetSurfaceWin::SetSurfaceClass(uint32_t surfaceClass) {
    std::snprintf(path_, sizeof path_, "Gfx\\SurfaceClass%u.pcx",
                  static_cast<unsigned>(SurfacePictureOfClass(surfaceClass)));
    // A missing picture leaves the window without one.
    if (MWin* picture = QueryControl(kPictureKey))
        picture->SetBitmap(path_);
    fields_.Update(&group_);
    Invalidate();
}

uint32_t classPlanetSurfaceWin::Callback(void* window, uint32_t message, MWinValue value, uint32_t value2) {
    auto* surface = static_cast<classPlanetSurfaceWin*>(static_cast<MWin*>(window));
    return surface->fields_.ProcessMessage(&surface->group_, &message, &value, &value2) ? 1 : 0;
}

MWin* CreatePlanetSurfaceWin(MWin* parent, SpriteManager* sprites, uint16_t book, MemManager*, uint16_t id,
                             const int16_t* states, MWinFieldDef*, int16_t*) {
    auto* surface =
        new classPlanetSurfaceWin(parent, parent && parent->QueryCanvas() ? parent->QueryCanvas() : QueryMainCanvas(),
                                  sprites, MWinQueryDataManager(), book, states);
    surface->SetID(id);
    return surface;
}
