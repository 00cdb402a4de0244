// The game screen's status texts: the date, the treasury (its font warns of debt and of a month
// that loses money), the population, the sector under the view and the mini map's zoom.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/debug_log.h"
#include "engine/core/text_formatter.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/screens/main/game_screen.h"
#include "game/screens/main/sector_map.h"

namespace {

using K = GameScreenKey;

} // namespace

// Fills the text buffers and leaves updating the fields to the caller, which is why the treasury
// is asked for with refresh 0. Nothing is written until the screen has been shown for a game.
void classGameScreen::UpdateStatusTexts() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!shownForGame_ || !galaxy)
        return;
    // As large as dateText_, so the whole buffer can be copied across, terminator included.
    char date[sizeof dateText_];
    FormatText(date, sizeof date, "%s %lu",
               {galaxy->QueryMonthName(galaxy->QueryMonth()), static_cast<unsigned long>(galaxy->QueryYear())});
    // The comparison keeps the log to one line per new date, however often the texts are
    // refreshed.
    if (std::strcmp(date, dateText_) != 0) {
        std::memcpy(dateText_, date, sizeof dateText_);
        DebugMessageF("Game screen: the date is %s", dateText_);
    }
    // Civilization 0 is the player. Without one both figures read a plain 0.
    const classCivilization* player = galaxy->FindCivilization(0);
    if (!player) {
        std::snprintf(treasuryText_, sizeof treasuryText_, "0");
        std::snprintf(populationText_, sizeof populationText_, "0");
        return;
    }
    UpdateTreasuryText(0);
    const int32_t millions = player->QueryPopulation();
    // The count is in millions: 999 gives 999M, 1000 gives 1.0B and 12345 gives 12.3B. A negative
    // count shows as 0 without a unit.
    if (millions < 0)
        std::snprintf(populationText_, sizeof populationText_, "0");
    else if (millions < 1000)
        std::snprintf(populationText_, sizeof populationText_, "%ldM", static_cast<long>(millions));
    else
        std::snprintf(populationText_, sizeof populationText_, "%.1fB", static_cast<double>(millions) / 1000.0);
}

void classGameScreen::UpdateTreasuryText(int refresh) {
    classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* player = galaxy ? galaxy->FindCivilization(0) : nullptr;
    if (!player)
        return;
    std::snprintf(treasuryText_, sizeof treasuryText_, "$%ld", static_cast<long>(player->QueryTreasury()));
    // Debt is tested first, so it is red whatever the income; a treasury of exactly 0 is no debt
    // and is judged by the month's net income.
    const char* font = player->QueryTreasury() < 0    ? "VerdanaRed12"
                       : player->QueryNetIncome() < 0 ? "VerdanaYellow12"
                                                      : "VerdanaOrange12";
    // The field's font is set only when it changes; treasuryFont_ remembers the last one given.
    if (std::strcmp(treasuryFont_, font) != 0) {
        std::snprintf(treasuryFont_, sizeof treasuryFont_, "%s", font);
        fields_.SetFieldFont(K::kTreasuryText, font);
    }
    if (refresh)
        fields_.Update(&group_, K::kTreasuryText);
}

// Takes a percentage, not a fraction: 12.5 becomes 12.5%.
void classGameScreen::SetZoomText(float percentage) {
    std::snprintf(captionText_, sizeof captionText_, "%3.1f%%", static_cast<double>(percentage));
    fields_.Update(&group_, K::kCaptionText);
}

// Returns 1 only when a new sector text was written. An unchanged sector and a galaxy without
// usable sizes both give 0.
int classGameScreen::UpdateSectorText() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return 0;
    // Divides the map width below, so zero has to be caught here; the sector width is checked for
    // the same reason before it divides the view position.
    const int32_t across = galaxy->QuerySectorsPerSide();
    if (across <= 0) {
        DebugMessage("Crash Warning: ulSectors Across = 0");
        return 0;
    }
    const int32_t width = galaxy->QueryMapPixelWidth() / across;
    if (width <= 0) {
        DebugMessage("Crash Warning: Sector Width = 0");
        return 0;
    }
    previousSectorX_ = sectorX_;
    previousSectorY_ = sectorY_;
    // One width serves both axes, so sectors are square. With 400 pixels to a sector, a view at
    // 1250, 390 lies in sector 3-0.
    sectorX_ = viewX_ / width;
    sectorY_ = viewY_ / width;
    // An empty text forces the first write, even if the view starts in the sector the members
    // already hold.
    if (sectorText_[0] && sectorX_ == previousSectorX_ && sectorY_ == previousSectorY_)
        return 0;
    std::snprintf(sectorText_, sizeof sectorText_, "Sector: %lu-%lu", static_cast<unsigned long>(sectorX_),
                  static_cast<unsigned long>(sectorY_));
    fields_.Update(&group_);
    return 1;
}

// The sector map clamps the view to the galaxy and reports back where it went (FollowView).
void classGameScreen::SetViewPosition(int32_t x, int32_t y) {
    if (SectorMap* map = QuerySectorMap(); map && map->SyncMapList()) {
        map->ScrollTo(x, y);
        return;
    }
    // Reached when there is no sector map or its list could not be brought up to date; the view
    // then takes the position as given.
    FollowView(x, y);
}

void classGameScreen::BringIntoView(int32_t x, int32_t y) {
    SetViewPosition(x, y);
    // Set even if the view was already at this place.
    mapMoved_ = 1;
}

// The report is built by appending each civilization's line to the text, never by formatting the
// text into itself.
void classGameScreen::ShowSectorInfluence() {
    classGalaxy* galaxy = QueryGalaxy();
    if (!galaxy)
        return;
    std::string text = FormatText("Sector Influence by Civilization \n(Sector %d, %d) \n \n  ",
                                  {static_cast<int>(sectorX_), static_cast<int>(sectorY_)});
    for (int32_t slot = 0; slot < 6; ++slot) {
        const classCivilization* civ = galaxy->QueryCivilizationSlot(slot);
        if (!civ || civ->QueryEliminated())
            continue;
        // Influence is asked for by the civilization's own index, not by the slot it was found in.
        text += FormatText("%s : %lu \n  ", {civ->QueryName(), static_cast<unsigned long>(galaxy->QuerySectorInfluence(
                                                                   sectorX_, sectorY_, civ->QueryIndex()))});
    }
    PostEventMessage("Gfx\\UnitedPlanets_small.pcx", text.c_str(), "", -1, -1, 0, 0);
}
