// The map windows of the game screen over a generated galaxy: the sector map's scrolling, drag,
// edge scrolling, box selection and brackets, the mini map's click-to-scroll, zoom and layers, the
// tactical map's Escape, and the fog over what the player has not seen.
#include "game/screens/main/map_screen_test_fixture.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/core/random.h"
#include "engine/graphics/pixel_format.h"
#include "game/world/galaxy_save.h"
#include "platform/files.h"

namespace {

using map_screen_test::SectorMapTest;
using K = GameScreenKey;
using M = GameScreenMode;

TEST_F(SectorMapTest, TheGameScreenMakesTheMapWindowsOverTheGalaxysLayers) {
    EXPECT_FALSE(log_.Contains("Unable to find sprite sizing graphic")) << log_.Text();
    EXPECT_EQ(screen_->QueryControl(K::kSectorMap), map_);
    EXPECT_EQ(screen_->QueryControl(K::kMiniMap), mini_);
    EXPECT_EQ(map_->QueryMapList(), QueryGalaxyMap().Layers().QueryFirst());
    EXPECT_EQ(map_->QueryWidth(), 760);
    EXPECT_EQ(map_->QueryHeight(), 560);
    ASSERT_NE(QueryTacticalMiniMap(), nullptr);
    // The view starts on the player's home star; the mini map shows the whole small galaxy.
    const classStar* home = galaxy_->QueryStar(0);
    map_->ScrollTo(int32_t(home->QueryX()), int32_t(home->QueryY()));
    EXPECT_EQ(screen_->QueryViewX(), map_->QueryViewX());
    EXPECT_EQ(mini_->QueryScale(), galaxy_->QuerySectorsPerSide());
}

TEST_F(SectorMapTest, TheViewIsClampedToTheGalaxyAndTheReadoutFollows) {
    const int32_t pixels = galaxy_->QuerySectorsPerSide() * 768;
    map_->ScrollTo(-5000, -5000);
    EXPECT_EQ(game_->QueryViewLeft(), 0);
    EXPECT_EQ(game_->QueryViewTop(), 0);
    EXPECT_STREQ(screen_->QuerySectorText(), "Sector: 0-0");
    map_->ScrollTo(pixels + 5000, pixels + 5000);
    EXPECT_EQ(game_->QueryViewLeft() + map_->QueryWidth(), pixels - 1);
    EXPECT_EQ(game_->QueryViewTop() + map_->QueryHeight(), pixels - 1);
    EXPECT_EQ(screen_->QueryViewX(), map_->QueryViewX());
}

TEST_F(SectorMapTest, ADragMovesTheViewByExactlyThePointersMovement) {
    int32_t mx = 0, my = 0;
    EmptySquare(&mx, &my);
    map_->ScrollTo(mx, my);
    const int32_t viewX = map_->QueryViewX(), viewY = map_->QueryViewY();
    const int16_t x = WindowX(mx), y = WindowY(my);
    SendToMap(kEventLeftDown, x, y);
    ASSERT_TRUE(map_->IsDragging());
    // The screen sees the moves in its own pixels; the first one moves the view by the same few
    // pixels, with no jump.
    SendToScreen(kEventMouseMove, ScreenX(x - 3), ScreenY(y - 2));
    EXPECT_EQ(map_->QueryViewX(), viewX + 3);
    EXPECT_EQ(map_->QueryViewY(), viewY + 2);
    SendToScreen(kEventMouseMove, ScreenX(x + 40), ScreenY(y + 25));
    EXPECT_EQ(map_->QueryViewX(), viewX - 40);
    EXPECT_EQ(map_->QueryViewY(), viewY - 25);
    SendToScreen(kEventLeftUp, ScreenX(x + 40), ScreenY(y + 25));
    EXPECT_FALSE(map_->IsDragging());
    SendToScreen(kEventMouseMove, ScreenX(x + 90), ScreenY(y + 90));
    EXPECT_EQ(map_->QueryViewX(), viewX - 40);
}

TEST_F(SectorMapTest, ThePointerAtTheScreensEdgeScrollsFourHundredPixelsASecond) {
    const int32_t middle = galaxy_->QuerySectorsPerSide() * 768 / 2;
    const struct {
        int16_t x, y;
        int32_t dx, dy;
    } kEdges[] = {{1, 300, -40, 0}, {1022, 300, 40, 0}, {400, 1, 0, -40}, {400, 766, 0, 40}, {400, 300, 0, 0}};
    for (const auto& edge : kEdges) {
        map_->ScrollTo(middle, middle);
        const int32_t viewX = map_->QueryViewX(), viewY = map_->QueryViewY();
        SendToScreen(kEventMouseMove, edge.x, edge.y);
        screen_->SendMessage(MakeMessage(kEventGameTimer, 0), 100, 0);
        EXPECT_EQ(map_->QueryViewX() - viewX, edge.dx) << edge.x << "," << edge.y;
        EXPECT_EQ(map_->QueryViewY() - viewY, edge.dy) << edge.x << "," << edge.y;
    }
    // A pop-up over the map holds the view still.
    map_->ScrollTo(middle, middle);
    SendToScreen(kEventMouseMove, 1, 300);
    screen_->SetPopupFlag(1);
    screen_->SendMessage(MakeMessage(kEventGameTimer, 0), 100, 0);
    EXPECT_EQ(map_->QueryViewX(), middle);
    screen_->SetPopupFlag(0);
}

TEST_F(SectorMapTest, ABoxSelectsExactlyThePlayersShipsInsideIt) {
    int32_t mx = 0, my = 0;
    EmptySquare(&mx, &my);
    map_->ScrollTo(mx, my);
    const int32_t sx = mx / 64, sy = my / 64;
    classStarship* inside1 = AddShip(0, sx + 1, sy + 1);
    classStarship* inside2 = AddShip(0, sx + 2, sy + 2);
    classStarship* enemy = AddShip(1, sx + 1, sy + 2);
    classStarship* outside = AddShip(0, sx + 4, sy + 4);
    // Ctrl on empty space opens the box; the release at the far corner closes it.
    shell_state::Get().mouseKeyFlags = 0x4000;
    SendToMap(kEventLeftDown, WindowX(mx), WindowY(my));
    EXPECT_TRUE(map_->IsBoxOpen());
    EXPECT_FALSE(map_->IsDragging());
    SendToScreen(kEventMouseMove, ScreenX(WindowX(mx + 3 * 64 - 1)), ScreenY(WindowY(my + 3 * 64 - 1)));
    SendToScreen(kEventLeftUp, ScreenX(WindowX(mx + 3 * 64 - 1)), ScreenY(WindowY(my + 3 * 64 - 1)));
    EXPECT_FALSE(map_->IsBoxOpen());
    const std::vector<classStarship*> group = map_->QueryGroup();
    EXPECT_EQ(group, (std::vector<classStarship*>{inside1, inside2}));
    EXPECT_TRUE(inside1->IsSelected());
    EXPECT_FALSE(enemy->IsSelected());
    EXPECT_FALSE(outside->IsSelected());
    // Ctrl-click on a member takes only that one out.
    SendToMap(kEventLeftDown, WindowX(int32_t(inside2->QueryX())), WindowY(int32_t(inside2->QueryY())));
    EXPECT_EQ(map_->QueryGroup(), (std::vector<classStarship*>{inside1}));
    EXPECT_FALSE(inside2->IsSelected());
    // A box released off the map stays open.
    SendToMap(kEventLeftDown, WindowX(mx), WindowY(my));
    map_->FinishBoxSelect(-2000, -2000);
    EXPECT_TRUE(map_->IsBoxOpen());
    map_->FinishBoxSelect(WindowX(mx + 3 * 64 - 1), WindowY(my + 3 * 64 - 1));
    ASSERT_EQ(map_->QueryGroup(), (std::vector<classStarship*>{inside1, inside2}));
    // A double click on empty space without Ctrl or Shift lets the whole group go, one destroyed
    // meanwhile included.
    inside2->Destroy(0);
    shell_state::Get().mouseKeyFlags = 0;
    SendToMap(kEventLeftDoubleClick, WindowX(mx), WindowY(my));
    EXPECT_TRUE(map_->QueryGroup().empty());
    EXPECT_EQ(map_->PopGroup(), nullptr);
    EXPECT_FALSE(inside1->IsSelected());
    EXPECT_EQ(map_->CountBrackets(), 0);
}

TEST_F(SectorMapTest, BracketsFillAtMost144SlotsAndAnObjectGetsOne) {
    map_->ClearBrackets();
    for (int32_t i = 0; i < 200; ++i)
        map_->AddBracket(SelectionBracket::kShip, 1000 + i % 150);
    EXPECT_EQ(map_->CountBrackets(), SectorMap::kBracketCount);
    map_->ClearBrackets();
    map_->AddBracket(SelectionBracket::kStar, 7);
    map_->AddBracket(SelectionBracket::kShip, 7);
    EXPECT_EQ(map_->CountBrackets(), 1);
    // The game layer asks for the bracket of a selected object by its kind.
    classStar* star = galaxy_->QueryStar(0);
    screen_->ClickStar(star);
    uint16_t book = 0, frame = 0;
    EXPECT_EQ(map_->QueryBracketSprite(SelectionBracket::kStar, star, &book, &frame), 0);
    EXPECT_NE(book, 0xFFFF);
    EXPECT_EQ(map_->QueryBracketSprite(SelectionBracket::kShip, star, &book, &frame), 1);
    EXPECT_EQ(screen_->QuerySelectedObject(), star);
    EXPECT_TRUE(star->IsSelected());
}

TEST_F(SectorMapTest, AMiniMapClickCentresTheSectorMapThere) {
    int32_t firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
    mini_->QueryShownSectors(&firstColumn, &lastColumn, &firstRow, &lastRow);
    EXPECT_EQ(firstColumn, 0);
    EXPECT_EQ(lastColumn, galaxy_->QuerySectorsPerSide() - 1);
    const int16_t x = static_cast<int16_t>(mini_->QueryWidth() / 2), y = static_cast<int16_t>(mini_->QueryHeight() / 2);
    mini_->SendMessage(MakeMessage(kEventLeftDown, mini_->QueryID()), 0, MakePosition(x, y));
    EXPECT_EQ(map_->QueryViewX(), mini_->MiniToMapX(x));
    EXPECT_EQ(map_->QueryViewY(), mini_->MiniToMapY(y));
    EXPECT_TRUE(mini_->IsDragging());
    // The view box sits on the point the sector map shows.
    int32_t bx = 0, by = 0, bw = 0, bh = 0;
    mini_->QueryViewBox(&bx, &by, &bw, &bh);
    EXPECT_NEAR(bx + (bw - 1) / 2, x, 1);
    EXPECT_NEAR(by + (bh - 1) / 2, y, 1);
    // A press elsewhere while the mini map holds the mouse ends the drag and gives the lock back
    // to the window that had it.
    MWin popup(&root_);
    popup.SetPosition(0, 0);
    popup.SetSize(10, 10);
    mini_->EndDrag();
    popup.LockFocus();
    mini_->SendMessage(MakeMessage(kEventLeftDown, mini_->QueryID()), 0, MakePosition(x, y));
    EXPECT_EQ(MWinQueryModalWindow(), mini_);
    mini_->SendMessage(MakeMessage(kEventOutsideModal, mini_->QueryID()), 0, 0);
    EXPECT_FALSE(mini_->IsDragging());
    EXPECT_EQ(MWinQueryModalWindow(), &popup);
    popup.UnlockFocus();
}

// A galaxy of 12 sectors a side, for the mini map's zoom steps and the sectors it shows.
class WideSectorMapTest : public SectorMapTest {
protected:
    int32_t GalaxySize() const override { return 3; }
};

TEST_F(WideSectorMapTest, TheMiniMapZoomsInItsStepsUpToTheGalaxysSize) {
    ASSERT_EQ(galaxy_->QuerySectorsPerSide(), 12);
    // The game starts with the whole galaxy shown; wider than the galaxy is refused.
    EXPECT_EQ(mini_->QueryScale(), 12);
    EXPECT_EQ(mini_->ZoomOut(), 0);
    const struct {
        int32_t scale;
        const char* caption;
    } kSteps[] = {{8, "150.0%"}, {5, "240.0%"}, {4, "300.0%"}};
    for (const auto& step : kSteps) {
        EXPECT_EQ(mini_->ZoomIn(), 1);
        EXPECT_EQ(mini_->QueryScale(), step.scale);
        EXPECT_STREQ(screen_->QueryCaptionText(), step.caption);
    }
    EXPECT_EQ(mini_->ZoomIn(), 0);
    EXPECT_EQ(mini_->QueryScale(), 4);
    EXPECT_EQ(mini_->ZoomOut(), 1);
    EXPECT_EQ(mini_->QueryScale(), 5);
}

TEST_F(WideSectorMapTest, TheShownSectorsFollowTheViewWithinTheGalaxy) {
    mini_->SetZoomForSectors(4);
    ASSERT_EQ(mini_->QueryScale(), 4);
    const struct {
        int32_t viewSector;
        int32_t first, last;
    } kRows[] = {{0, 0, 3}, {1, 0, 3}, {5, 3, 6}, {6, 4, 7}, {10, 8, 11}, {11, 8, 11}};
    for (const auto& row : kRows) {
        map_->ScrollTo(row.viewSector * 768 + 384, 6 * 768 + 384);
        int32_t firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
        mini_->QueryShownSectors(&firstColumn, &lastColumn, &firstRow, &lastRow);
        EXPECT_EQ(firstColumn, row.first) << row.viewSector;
        EXPECT_EQ(lastColumn, row.last) << row.viewSector;
        EXPECT_EQ(firstRow, 4) << row.viewSector;
        EXPECT_EQ(lastRow, 7) << row.viewSector;
    }
}

TEST_F(SectorMapTest, TheLayerButtonsChangeWhatTheMiniMapDraws) {
    Draw();
    const std::vector<uint32_t> starsOnly = Pixels(mini_);
    screen_->SendMessage(MakeMessage(kEventActivated, screen_->QueryControl(K::kOwnershipLayer)->QueryID()), 0, 0);
    screen_->SendMessage(MakeMessage(kEventActivated, screen_->QueryControl(K::kShipsLayer)->QueryID()), 0, 0);
    EXPECT_EQ(screen_->QueryLayers().ownership, 1);
    Draw();
    EXPECT_NE(Pixels(mini_), starsOnly);
    // Routes bring the ships and tell the tactical map too.
    screen_->SendMessage(MakeMessage(kEventActivated, screen_->QueryControl(K::kAutoPilotLayer)->QueryID()), 0, 0);
    EXPECT_EQ(QueryTacticalMiniMap()->QueryRoutesLayer(), 1);
    EXPECT_EQ(mini_->QueryShipsLayer(), 1);
}

TEST_F(SectorMapTest, EscapeInTheTacticalMapReturnsToTheMainMap) {
    EXPECT_EQ(screen_->HotKey(kKeyF1 + 8), 1);
    ASSERT_EQ(screen_->QueryModes().screen, M::kTactical);
    screen_->SendMessage(MakeMessage(kEventKeyPress, 0), 'a', 0);
    EXPECT_EQ(screen_->QueryModes().screen, M::kTactical);
    screen_->SendMessage(MakeMessage(kEventKeyPress, 0), kKeyEscape, 0);
    EXPECT_EQ(screen_->QueryModes().screen, M::kMainMap);
}

TEST_F(SectorMapTest, TheFogHidesWhatThePlayerHasNotSeenUntilItLifts) {
    // A computer ship far out in unexplored space is hidden; the sector map draws the fog there.
    const int32_t squares = galaxy_->QuerySectorsPerSide() * 12;
    int32_t fx = -1, fy = -1;
    for (int32_t y = 0; y < squares && fx < 0; ++y)
        for (int32_t x = 0; x < squares && fx < 0; ++x)
            if (FogOfWar().IsFoggedAt(x, y) && QueryGalaxyMap().QueryFogByte(x, y) == 255) {
                fx = x;
                fy = y;
            }
    ASSERT_GE(fx, 0) << "a new game leaves unexplored squares";
    classStarship* stranger = AddShip(1, fx, fy);
    map_->ScrollTo(fx * 64 + 32, fy * 64 + 32);
    Draw();
    EXPECT_TRUE(stranger->QueryHiddenByFog());
    const std::vector<uint32_t> fogged = Pixels(map_);

    // With the fog lifted the stranger shows and the picture changes.
    FogOfWar().RevealAll();
    Draw();
    EXPECT_NE(QueryGalaxyMap().QueryFogByte(fx, fy), 255);
    EXPECT_FALSE(stranger->QueryHiddenByFog());
    EXPECT_NE(Pixels(map_), fogged);
}

// A fog layer made anew in a running game is taken up by the sector map (it draws onto the map's
// canvas) and keeps the ships' destination markers; an unchanged list is left as it is.
TEST_F(SectorMapTest, AFogLayerMadeAnewIsTakenUpByTheSectorMap) {
    classStarship* ship = AddShip(0, 20, 20);
    OVObject* marker = ship->QueryDestinationMarker();
    ASSERT_NE(marker, nullptr);
    Draw();
    screen_->FollowView(1, 1);
    map_->SyncMapList();
    EXPECT_EQ(screen_->QueryViewX(), 1) << "nothing new: the view is not set again";
    const int32_t squares = galaxy_->QuerySectorsPerSide() * 12;
    QueryGalaxyMap().Layers().CreateFogLayer(squares, squares);
    map_->SyncMapList();
    EXPECT_EQ(screen_->QueryViewX(), map_->QueryViewX());
    TileMap* fogLayer = QueryGalaxyMap().Layers().Find("FOWLayer");
    ASSERT_NE(fogLayer, nullptr);
    EXPECT_EQ(fogLayer->QueryCanvas(), map_->QuerySubCanvas());
    EXPECT_EQ(ship->QueryDestinationMarker(), marker);
    EXPECT_EQ(marker->QueryOwnerMap(), fogLayer);
    Draw();
}

// The pixels of a square of the sector map in the last picture.
std::vector<uint32_t> SquarePixels(const std::vector<uint32_t>& pixels, int32_t width, int16_t left, int16_t top) {
    std::vector<uint32_t> square;
    for (int32_t y = top; y < top + 64; ++y)
        for (int32_t x = left; x < left + 64; ++x)
            square.push_back(pixels[size_t(y) * size_t(width) + size_t(x)]);
    return square;
}

TEST_F(SectorMapTest, ASavedThenLoadedGameShowsTheSameFog) {
    const int32_t squares = galaxy_->QuerySectorsPerSide() * 12;
    // An unexplored square with unexplored squares all round: the fog alone draws it.
    int32_t fx = -1, fy = -1;
    const auto unexplored = [&](int32_t x, int32_t y) { return QueryGalaxyMap().QueryFogByte(x, y) == 255; };
    for (int32_t y = 2; y < squares - 2 && fx < 0; ++y)
        for (int32_t x = 2; x < squares - 2 && fx < 0; ++x) {
            bool all = true;
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx)
                    all = all && unexplored(x + dx, y + dy);
            if (all) {
                fx = x;
                fy = y;
            }
        }
    ASSERT_GE(fx, 0);
    classStarship* stranger = AddShip(1, fx, fy);
    const int32_t strangerSerial = stranger->QuerySerial();
    std::vector<uint8_t> fog;
    for (int32_t y = 0; y < squares; ++y)
        for (int32_t x = 0; x < squares; ++x)
            fog.push_back(QueryGalaxyMap().QueryFogByte(x, y));
    const auto fogSquare = [&] {
        map_->ScrollTo(fx * 64 + 32, fy * 64 + 32);
        Draw();
        return SquarePixels(Pixels(map_), map_->QueryWidth(), WindowX(fx * 64), WindowY(fy * 64));
    };
    const std::vector<uint32_t> saved = fogSquare();
    EXPECT_TRUE(stranger->QueryHiddenByFog());
    // Unexplored space is the fog's colour over the whole square (the lines over the map aside).
    const uint32_t fogColour = Pixel16ToRGB(uint16_t(OVFogOfWar::FogCode()));
    int32_t covered = 0;
    for (int32_t y = 1; y < 63; ++y)
        for (int32_t x = 1; x < 63; ++x)
            covered += saved[size_t(y) * 64 + size_t(x)] == fogColour;
    EXPECT_EQ(covered, 62 * 62);

    const std::string name = "MapFogTest";
    ASSERT_EQ(SaveGame(*galaxy_, name), 1) << log_.Text();
    FogOfWar().RevealAll();
    EXPECT_NE(fogSquare(), saved);

    ASSERT_EQ(LoadGame(*galaxy_, name), 1) << log_.Text();
    std::filesystem::path folder;
    if (platform::GameFiles().Resolve(std::string("Data\\SaveGames\\").append(name), folder))
        std::filesystem::remove_all(folder);
    screen_->ShowForGame();
    game_ = map_->SyncMapList();
    ASSERT_NE(game_, nullptr);
    std::vector<uint8_t> loaded;
    for (int32_t y = 0; y < squares; ++y)
        for (int32_t x = 0; x < squares; ++x)
            loaded.push_back(QueryGalaxyMap().QueryFogByte(x, y));
    EXPECT_EQ(loaded, fog);
    EXPECT_EQ(fogSquare(), saved);
    classStarship* back = game_->FindShip(strangerSerial);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->QueryHiddenByFog());
}


// A picture (0xBBGGRR pixels) shrunk to blocks of `block` x `block` pixels, each the mean of its
// pixels' red, green and blue.
struct Shrunk {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> channels; // three a block, row by row
};

Shrunk Shrink(const std::vector<uint32_t>& pixels, int32_t width, int32_t height, int32_t block) {
    Shrunk out;
    out.width = width / block;
    out.height = height / block;
    for (int32_t by = 0; by < out.height; ++by)
        for (int32_t bx = 0; bx < out.width; ++bx)
            for (int32_t shift : {0, 8, 16}) {
                uint32_t sum = 0;
                for (int32_t y = by * block; y < (by + 1) * block; ++y)
                    for (int32_t x = bx * block; x < (bx + 1) * block; ++x)
                        sum += (pixels[size_t(y) * size_t(width) + size_t(x)] >> shift) & 0xFF;
                out.channels.push_back(uint8_t(sum / uint32_t(block * block)));
            }
    return out;
}

void WritePpm(const std::string& path, const Shrunk& picture) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(picture.channels.data()), std::streamsize(picture.channels.size()));
}

bool ReadPpm(const std::string& path, Shrunk* picture) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int32_t maximum = 0;
    if (!(in >> magic >> picture->width >> picture->height >> maximum) || magic != "P6" || maximum != 255)
        return false;
    in.get();
    picture->channels.resize(size_t(picture->width) * size_t(picture->height) * 3);
    return bool(in.read(reinterpret_cast<char*>(picture->channels.data()), std::streamsize(picture->channels.size())));
}

// The same galaxy every time: the random numbers are seeded before the new game.
class MapGoldenTest : public SectorMapTest {
protected:
    void BeforeNewGame() override { SeedRandom(2); }

    // The picture against its golden copy in testdata: close on average, and few blocks far off
    // (art that changes a little passes; stars, ships or fog that go missing do not). With
    // ORVANE_GOLDEN_DIR set the shrunk picture is written there, to be looked at and copied over.
    void ExpectGolden(const MWin* window, int32_t block, const char* name) {
        const Shrunk picture = Shrink(Pixels(window), window->QueryWidth(), window->QueryHeight(), block);
        if (const char* dir = std::getenv("ORVANE_GOLDEN_DIR"))
            WritePpm(std::string(dir) + "/" + name + ".ppm", picture);
        Shrunk golden;
        const std::string path = std::string(ORVANE_SOURCE_DIR) + "/game/screens/main/testdata/" + name + ".ppm";
        ASSERT_TRUE(ReadPpm(path, &golden)) << path;
        ASSERT_EQ(golden.width, picture.width) << name;
        ASSERT_EQ(golden.height, picture.height) << name;
        double total = 0;
        int32_t far = 0;
        for (size_t i = 0; i < golden.channels.size(); i += 3) {
            int32_t worst = 0;
            for (size_t c = 0; c < 3; ++c) {
                const int32_t d = std::abs(int32_t(golden.channels[i + c]) - int32_t(picture.channels[i + c]));
                total += d;
                worst = std::max(worst, d);
            }
            far += worst > 48;
        }
        const size_t blocks = golden.channels.size() / 3;
        EXPECT_LT(total / double(golden.channels.size()), 3.0) << name;
        EXPECT_LT(far, int32_t(blocks / 50)) << name;
    }
};

// The golden pictures were recorded from this code and checked by eye (at four times their size):
// the sector map shows the home star (yellow) near the galaxy's west edge in its explored patch of
// starfield with the soft halos of the star layer, the player's two ships beside it, a white star
// two squares east, the dark fog over unexplored space around the patch and the sector line; the
// mini map shows the four by four sectors with their grid, the galaxy's stars as grey marks and
// the yellow view box on the west edge.
TEST_F(MapGoldenTest, TheSectorMapAndTheMiniMapLookAsRecorded) {
    const classStar* home = galaxy_->QueryStar(0);
    ASSERT_NE(home, nullptr);
    map_->ScrollTo(int32_t(home->QueryX()), int32_t(home->QueryY()));
    screen_->SendMessage(MakeMessage(kEventActivated, screen_->QueryControl(K::kShipsLayer)->QueryID()), 0, 0);
    Draw();
    ExpectGolden(map_, 8, "SectorMapGolden");
    ExpectGolden(mini_, 4, "MiniMapGolden");
}

TEST_F(SectorMapTest, TheSelectedShipsPathIsDottedBrightForTheMovesItHasLeft) {
    int32_t mx = 0, my = 0;
    EmptySquare(&mx, &my);
    const int32_t sx = mx / 64, sy = my / 64;
    classStarship* ship = AddShip(0, sx, sy);
    ship->SetActive(1);
    ship->SetMovesLeft(2);
    map_->ScrollTo(mx + 2 * 64, my);
    // Four steps east (heading 6).
    for (int i = 0; i < 4; ++i)
        ship->AppendPathStep(6);
    ASSERT_EQ(ship->CountPathSteps(), 4);
    const auto centre = [&](const std::vector<uint32_t>& pixels, int32_t square) {
        return pixels[size_t(WindowY(my)) * map_->QueryWidth() + size_t(WindowX(mx + square * 64))];
    };
    Draw();
    const std::vector<uint32_t> unselected = Pixels(map_);
    EXPECT_EQ(map_->QueryPathCost(), -1) << "no path drawn";
    screen_->SelectShip(ship, 0);
    Draw();
    const std::vector<uint32_t> selected = Pixels(map_);
    EXPECT_EQ(map_->QueryPathCost(), 4) << "a move for each square";
    EXPECT_TRUE(log_.Contains("Sector map: the path costs 4 moves."));
    // Squares 1 and 2 are this turn's, 3 and 4 the next turn's: two colours, neither the map's.
    EXPECT_EQ(centre(selected, 1), centre(selected, 2));
    EXPECT_EQ(centre(selected, 3), centre(selected, 4));
    EXPECT_NE(centre(selected, 1), centre(selected, 3));
    for (int32_t square = 1; square <= 4; ++square)
        EXPECT_NE(centre(selected, square), centre(unselected, square)) << square;
}

} // namespace
