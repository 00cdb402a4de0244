/*
 * Exercises a map object without a running game: geometry, fog and view tests, sprite slots,
 * animation and the saved record. Most cases build objects on the stack, set a position or sprite,
 * and compare the answers with values worked out by hand. The fog and view cases add small real
 * tile maps, and the drawing case a real display list whose requests are read back. Where sprites
 * are involved, the model fixture is declared before the objects, so it outlives them and can take
 * their instances back when they are destroyed.
 */
#include "game/map/ov_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/core/mem_manager.h"
#include "engine/render/gfx_manager.h"
#include "game/map/fog_bytes.h"
#include "game/map/map_test_models.h"
#include "game/map/ov_tile_map.h"

namespace {

using map_test::ModelFixture;

// An object whose owner the test chooses, as ships and stars have one.
class OwnedObject : public OVObject {
public:
    explicit OwnedObject(int32_t owner) : owner_(owner) {}
    int32_t QueryOwner() const override { return owner_; }

private:
    int32_t owner_;
};

// Squares are 64 pixels wide here, so square 2 has its centre at 2 * 64 + 32 = 160. Standing on
// the centre keeps the square unambiguous when the position is truncated.
OVObject* AtSquare(OVObject* object, int32_t x, int32_t y) {
    object->SetPosition(float(x * 64 + 32), float(y * 64 + 32), 0);
    return object;
}

TEST(OVObjectTest, AFreshObjectHasTheDocumentedDefaults) {
    OVObject o;
    EXPECT_EQ(o.QueryIndex(), -1);
    EXPECT_EQ(o.QuerySectorKey(), -1);
    EXPECT_TRUE(o.IsActive());
    EXPECT_FALSE(o.IsSelected());
    EXPECT_FALSE(o.IsMarked());
    // The default radius is 31, and its square 961 is stored beside it.
    EXPECT_EQ(o.QueryRadiusSquared(), 961.0f);
    EXPECT_EQ(o.QueryHiddenByFog(), 1);
    EXPECT_EQ(o.QueryFreeSpriteSlot(), 0);
    EXPECT_STREQ(o.QueryName(), "");
    // The name buffer has 50 bytes including the terminator, so an 80-character name is cut to 49.
    o.SetName(std::string(80, 'n').c_str());
    EXPECT_EQ(std::strlen(o.QueryName()), 49u);
}

TEST(OVObjectTest, TileDistancesByMetric) {
    OVObject a, b;
    AtSquare(&a, 2, 3);
    AtSquare(&b, 5, 7); // dx 3, dy 4
    struct Case {
        int metric;
        // With dx 3 and dy 4 the larger axis gives 4, the sum 7 and the root of 25 gives 5. Codes
        // 7 and -1 name no metric and fall back to the larger axis.
        int32_t expected;
    } cases[] = {{0, 4}, {1, 7}, {2, 5}, {7, 4}, {-1, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(a.QueryTileDistance(&b, c.metric), c.expected) << "metric " << c.metric;
    // A null object answers -1, which stays distinct from the 0 of two objects on one square.
    EXPECT_EQ(a.QueryTileDistance(nullptr, 0), -1);
    EXPECT_EQ(a.QueryTileDistance(&a, 1), 0);
    EXPECT_EQ(OVObject::QueryDistance(0, 0, 1, 1, 2), 1); // sqrt 2 truncated
    // The pixel form does not go through squares: 3 * 64 = 192 and 4 * 64 = 256 give 320.
    EXPECT_FLOAT_EQ(a.QueryPixelDistanceTo(b.QueryPosition(), 2), 320.0f);
    EXPECT_FLOAT_EQ(a.QueryPixelDistanceTo(Vector3(192, 277, 0), 2), std::sqrt(32.f * 32 + 53.f * 53));
    // Pixel 383.9 still belongs to square 5 and pixel 448 is the first of square 7, so the sum is
    // 3 + 4 = 7.
    EXPECT_EQ(a.QueryTileDistanceTo(Vector3(5 * 64 + 63.9f, 7 * 64, 0), 1), 7);
    // The range is inclusive and applies to the larger axis, here 4.
    EXPECT_TRUE(a.IsWithinSquares(4, 5, 7));
    EXPECT_FALSE(a.IsWithinSquares(3, 5, 7));
}

TEST(OVObjectTest, DirectionsGoClockwiseFromLargerY) {
    OVObject o;
    AtSquare(&o, 10, 10);
    // Target square -> code; the object's square minus the target gives dx, dy.
    struct Case {
        int32_t x, y, direction;
    } cases[] = {{10, 11, 0}, {9, 11, 1},  {9, 10, 2},  {9, 9, 3},  {10, 9, 4},
                 {11, 9, 5},  {11, 10, 6}, {11, 11, 7}, {10, 10, 8}};
    for (const Case& c : cases)
        EXPECT_EQ(o.QueryDirectionTo(c.x, c.y), c.direction) << c.x << "," << c.y;
    // Both squares are worked out before comparing: pixel (645, 764) lies in square (10, 11),
    // straight towards larger y, whatever its offset within the square.
    EXPECT_EQ(o.QueryDirectionToPoint(Vector3(10 * 64 + 5, 11 * 64 + 60, 0)), 0);
}

TEST(OVObjectTest, FogVisibilityByKindOwnerAndFogByte) {
    OVTileMap fogMap;
    fogMap.SetSquarePixelSize(64, 64);
    fogMap.SetCellsPerSquare(3, 0xFFFFFFFF);
    ASSERT_EQ(fogMap.NewMap(4, 4), 0);
    // A second map serves as the objects' owner, because an object whose owner map is the fog map
    // itself skips the fog test.
    OVTileMap gameMap;
    struct Case {
        uint32_t kind;
        int32_t owner;
        uint8_t fogByte;
        int hidden;
    } cases[] = {
        {map_kind::kShip, 0, 255, 0},    {map_kind::kShip, 2, 255, 1},     {map_kind::kShip, 2, 0, 1},
        {map_kind::kShip, 2, 1, 0},      {map_kind::kStar, 0, 255, 0},     {map_kind::kStar, 3, 255, 1},
        {map_kind::kStar, 3, 0, 0},      {map_kind::kAnomaly, -1, 255, 1}, {map_kind::kAnomaly, -1, 0, 0},
        {map_kind::kResource, -1, 7, 0},
    };
    // Byte 255 hides whatever player 0 does not own. Byte 0 separates the kinds: a foreign ship is
    // hidden there, while a foreign star or an anomaly still shows. Player 0's own ship and star
    // show even under 255.
    for (const Case& c : cases) {
        OwnedObject o(c.owner);
        o.SetKind(c.kind);
        o.SetOwnerMap(&gameMap);
        AtSquare(&o, 1, 2);
        fog::FogByteSet(fogMap.QuerySquare(1, 2), 0, c.fogByte);
        EXPECT_EQ(o.IsHiddenByFog(&fogMap, 0), c.hidden) << "kind " << c.kind << " owner " << c.owner;
        // The returned answer must also be the stored one, since drawing reads the stored flag.
        EXPECT_EQ(o.QueryHiddenByFog(), c.hidden);
    }
    // Off the fog map counts as byte 0; the object's own map is never fog.
    OwnedObject ship(1);
    ship.SetKind(map_kind::kShip);
    // Pixel 10000 is square 156, far beyond the 4 by 4 fog map.
    ship.SetPosition(10000, 10000, 0);
    EXPECT_EQ(ship.IsHiddenByFog(&fogMap, 0), 1);
    // With the fog map as owner the call returns 0 before storing anything, so the flag keeps the
    // 1 of the previous call.
    ship.SetOwnerMap(&fogMap);
    EXPECT_EQ(ship.IsHiddenByFog(&fogMap, 0), 0);
    EXPECT_EQ(ship.QueryHiddenByFog(), 1); // untouched
    // The point test has no owner rule.
    OwnedObject own(0);
    // This ship belongs to player 0, so the object test would show it; the point test goes by kind
    // and fog byte and hides it.
    own.SetKind(map_kind::kShip);
    fog::FogByteSet(fogMap.QuerySquare(3, 3), 0, 0);
    EXPECT_EQ(own.IsHiddenByFogAt(Vector3(3 * 64, 3 * 64, 0), &fogMap, 0), 1);
}

TEST(OVObjectTest, VisibilityNeedsAnOwnerMapTheMapAndTheView) {
    OVTileMap map;
    map.SetSquarePixelSize(64, 64);
    ASSERT_EQ(map.NewMap(10, 10), 0);
    map.SetViewSize(200, 100);
    map.SetViewCentre(320, 320, 200, 100);
    // The rectangle is a stored copy, so it has to be refreshed after the view size or centre
    // changes and before any on-screen test.
    map.UpdateVisibleRect();
    int32_t top, bottom, left, right;
    map.QueryVisibleRect(&top, &bottom, &left, &right);
    // Half of the 100-pixel height plus one is 51, and half of the 200-pixel width plus one is
    // 101. The centre is read back from the map, so the check does not depend on it being exactly
    // 320.
    EXPECT_EQ(top, map.QueryViewCentreY() - 51);
    EXPECT_EQ(right, map.QueryViewCentreX() + 101);

    OVObject o;
    o.SetPosition(float(map.QueryViewCentreX()), float(map.QueryViewCentreY()), 0);
    EXPECT_EQ(o.IsVisibleNow(nullptr, 0), 0); // no owner map: untouched
    o.SetOwnerMap(&map);
    // A null fog map leaves the fog out of the decision, so the view rectangle settles it.
    EXPECT_EQ(o.IsVisibleNow(nullptr, 0), 1);
    o.SetPosition(float(right), float(bottom), 0); // bounds inclusive
    EXPECT_EQ(o.IsOnScreen(1), 1);
    o.SetPosition(float(right + 1), float(bottom), 0);
    EXPECT_EQ(o.IsVisibleNow(nullptr, 0), 0);
    EXPECT_EQ(o.IsVisible(), 0);
    o.SetOwnerMap(nullptr);
    o.SetPosition(float(map.QueryViewCentreX()), float(map.QueryViewCentreY()), 0);
    EXPECT_EQ(o.IsVisibleNow(nullptr, 0), 0);
    EXPECT_EQ(o.IsVisible(), 0); // kept its old value
    o.SetOwnerMap(&map);
    // The object is back at the view centre, so the active flag alone makes the two answers below
    // differ.
    o.SetActive(0);
    EXPECT_EQ(o.IsOnScreen(1), 0);
    EXPECT_EQ(o.IsOnScreen(0), 1);
}

TEST(OVObjectTest, TenSpritesBecomeThreeDrawRequestsOnConsecutiveDepths) {
    ModelFixture models;
    MemManager pool("MapObjectTest");
    GfxManager gfx(&pool, nullptr);
    OVObject o;
    for (int32_t slot = 0; slot < 10; ++slot) {
        ASSERT_NE(o.SetSprite("Probe", slot), nullptr);
        o.PlayAnimation("Default", Model2DInstance::kLoop, slot);
    }
    o.SetPosition(100.7f, 200.2f, 5.9f);
    // Position and depth are truncated, so drawing starts at depth 5. Ten sprites fill requests of
    // 4, 4 and 2 at depths 5, 6 and 7, and 8 is returned as the next free depth.
    EXPECT_EQ(o.SubmitSprites(&gfx), 8u);
    std::vector<int> counts;
    std::vector<uint32_t> depths;
    for (GfxDrawRequest* r = gfx.First(); r; r = gfx.Next()) {
        int n = 0;
        // Unused entries of a request hold 0xFFFF, so the first one marks the end of its sprites.
        while (n < 4 && r->books[n] != 0xFFFF)
            ++n;
        counts.push_back(n);
        depths.push_back(r->depth);
        EXPECT_EQ(r->x, 100);
        EXPECT_EQ(r->y, 200);
        EXPECT_EQ(r->userData, &o);
        EXPECT_EQ(r->flags, 0x20040001u);
        EXPECT_EQ(r->books[0], 3);
        EXPECT_EQ(r->slots[0], 10);
    }
    EXPECT_EQ(counts, (std::vector<int>{4, 4, 2}));
    EXPECT_EQ(depths, (std::vector<uint32_t>{5, 6, 7}));

    // An empty slot in the middle is skipped, not drawn as a gap.
    gfx.Clear();
    // Nine sprites remain and close up across the gap, giving 4, 4 and 1. The depth range stays
    // the same because three requests are still needed.
    o.ReleaseSprite(2);
    EXPECT_EQ(o.QueryFreeSpriteSlot(), 2);
    EXPECT_EQ(o.SubmitSprites(&gfx), 8u);
    counts.clear();
    // Looking at entries 3 and 1 is enough to tell a full request from a single sprite; anything
    // between counts as 3.
    for (GfxDrawRequest* r = gfx.First(); r; r = gfx.Next())
        counts.push_back(r->books[3] == 0xFFFF ? (r->books[1] == 0xFFFF ? 1 : 3) : 4);
    EXPECT_EQ(counts, (std::vector<int>{4, 4, 1}));
}

TEST(OVObjectTest, ReplacingASpriteGivesTheOldInstanceBack) {
    ModelFixture models;
    {
        // The inner scope ends the object's life before the last count is taken.
        OVObject o;
        o.SetSprite("Probe", 0);
        o.SetSprite("Other", 0);
        o.SetSprite("Probe", 0);
        EXPECT_EQ(models.InstanceCount(), 1);
        // The old instance is given back before the new model is looked up, so a failed lookup
        // leaves the slot empty instead of restoring the old sprite.
        EXPECT_EQ(o.SetSprite("Missing", 0), nullptr);
        EXPECT_EQ(models.InstanceCount(), 0);
        // Slots run from 0 to 9; slot 10 is refused and takes no instance.
        EXPECT_EQ(o.SetSprite("Probe", 10), nullptr);
        o.SetSprite("Probe", 3);
        o.SetSprite("Probe", 4);
        EXPECT_EQ(models.InstanceCount(), 2);
    }
    EXPECT_EQ(models.InstanceCount(), 0); // the destructor gave them back
}

TEST(OVObjectTest, FacingOfOneSlotTurnsItsPairedNeighbour) {
    ModelFixture models;
    OVObject o;
    o.SetSprite("Probe", 0);
    o.SetSprite("Probe", 1);
    o.SetSprite("Probe", 2);
    o.SetFacing(90, 0);
    EXPECT_EQ(o.QuerySpriteFacing(0), 90);
    EXPECT_EQ(o.QuerySpriteFacing(1), 0);
    // The second argument is an on/off flag, not a slot number. Pairing slot 0 makes slot 1 turn
    // with it, while slot 2 stays as it was.
    o.SetPairedSprite(0, 1);
    o.SetFacing(45, 0);
    EXPECT_EQ(o.QuerySpriteFacing(1), 45);
    EXPECT_EQ(o.QuerySpriteFacing(2), 0);
    o.SetFacing(180, -1);
    for (int32_t slot = 0; slot < 3; ++slot)
        EXPECT_EQ(o.QuerySpriteFacing(slot), 180);
}

TEST(OVObjectTest, AnimationStatesAndTheCursorTurningIntoAWayPoint) {
    ModelFixture models;
    OVObject cursor;
    cursor.SetKind(map_kind::kCursor);
    cursor.SetSprite("cursor01", 0);
    // Without the loop flag the animation plays once, which lets the second update below reach its
    // end.
    cursor.PlayAnimation("Default", 0, 0);
    cursor.Animate(10.0f); // the first update starts the animation
    EXPECT_EQ(cursor.QuerySpriteState(0), 1);
    cursor.Animate(10.0f); // and the one-shot animation ends
    // Slot 1 holds no sprite here, yet its state becomes 2 when the animation in slot 0 ends, so a
    // state can be set on an empty slot.
    EXPECT_EQ(cursor.QuerySpriteState(1), 2);
    EXPECT_NE(cursor.QuerySpriteState(0), 1);
    ASSERT_NE(cursor.QuerySprite(0), nullptr);
    EXPECT_STREQ(cursor.QuerySprite(0)->QueryModelName(), "WayPoint01");
    EXPECT_STREQ(cursor.QuerySprite(0)->QueryAnimationName(), "selected");
    // The cursor's instance went back when the way point took over slot 0.
    EXPECT_EQ(models.InstanceCount(), 1);
}

TEST(OVObjectTest, TheCommonRecordRoundTripsAndKeepsRadiusAndKey) {
    ModelFixture models;
    OVObject o;
    o.SetName("Sol");
    o.SetIndex(17);
    o.SetSelected(1);
    o.SetKind(map_kind::kAnomaly);
    o.SetSprite("Probe", 0);
    o.PlayAnimation("Default", Model2DInstance::kLoop, 0);
    o.SetFacing(135, 0);
    o.SetPosition(1234.5f, 99.25f, 3.0f);
    // The key and radius differ from the defaults on purpose, so the checks on the loaded object
    // can show that neither comes from the record.
    o.SetSectorKey(0x00020001);
    o.SetRadius(10.0f);
    uint8_t record[OVObject::kRecordSize];
    // The filler makes a missing string terminator or an unwritten field show up instead of
    // passing as zero.
    std::memset(record, 0xAB, sizeof(record));
    ASSERT_EQ(o.SaveToRecord(record), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(record), "Sol");
    EXPECT_EQ(record[50], 17);
    // The active bit 1 and the selected bit 2 make 3; the mask leaves the higher bits unchecked.
    EXPECT_EQ(record[54] & 7, 3);
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 62), "Probe");
    EXPECT_EQ(std::memcmp(record + 112, "ANLY", 4), 0);
    EXPECT_EQ(record[144], 135);
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 148), "Default");

    OVObject loaded;
    ASSERT_EQ(loaded.LoadFromRecord(record, 22), 1);
    EXPECT_STREQ(loaded.QueryName(), "Sol");
    EXPECT_EQ(loaded.QueryIndex(), 17);
    EXPECT_TRUE(loaded.IsSelected());
    EXPECT_EQ(loaded.QueryKind(), map_kind::kAnomaly);
    EXPECT_EQ(loaded.QueryX(), 1234.5f);
    // A loaded object starts unfiled, so the next indexing puts it into its map's index instead of
    // trusting a key from an earlier session.
    EXPECT_EQ(loaded.QuerySectorKey(), -1);
    EXPECT_EQ(loaded.QueryRadiusSquared(), 961.0f);
    ASSERT_NE(loaded.QuerySprite(0), nullptr);
    EXPECT_STREQ(loaded.QuerySprite(0)->QueryModelName(), "Probe");
    EXPECT_STREQ(loaded.QuerySprite(0)->QueryAnimationName(), "Default");
    EXPECT_EQ(loaded.QuerySpriteFacing(0), 135);
    EXPECT_EQ(loaded.QueryRecordSizeDelta(1), 0);

    // An object with nothing playing writes "Default"; a cursor record does not restart it.
    OVObject still;
    still.SetKind(map_kind::kCursor);
    still.SetSprite("cursor01", 0);
    ASSERT_EQ(still.SaveToRecord(record), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 148), "Default");
    OVObject cursor;
    ASSERT_EQ(cursor.LoadFromRecord(record, 22), 1);
    ASSERT_NE(cursor.QuerySprite(0), nullptr);
    EXPECT_EQ(cursor.QuerySprite(0)->QueryAnimationName(), nullptr);
}

TEST(OVObjectTest, ARecordPositionNoMapHasReadsAsTheCorner) {
    OVObject o;
    o.SetPosition(100.0f, 200.0f, 0.0f);
    uint8_t record[OVObject::kRecordSize];
    ASSERT_EQ(o.SaveToRecord(record), 1);
    for (float bad : {std::nanf(""), 1e30f, -40000.0f, std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        // The x coordinate sits at offset 116, right after the four bytes of the kind. Even
        // -40000, which an int32 could hold, is refused, and y keeps its 200 because each
        // coordinate is judged separately.
        std::memcpy(record + 116, &bad, 4);
        OVObject loaded;
        ASSERT_EQ(loaded.LoadFromRecord(record, 22), 1);
        EXPECT_EQ(loaded.QueryX(), 0.0f);
        EXPECT_EQ(loaded.QueryY(), 200.0f);
    }
}

} // namespace
