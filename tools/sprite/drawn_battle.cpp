/*
 * Turns a picture name into one frame of a weapon shot or a damage loop, drawn on a ShapeCanvas
 * and converted to a Picture at the end. For a weapon, DrawBattlePicture derives a start and an
 * end point from the facing, packs them with the frame into a Shot and hands it to the matching
 * row of kWeapons. Each frame follows from its number alone, so frames can be drawn in any order.
 */
#include "tools/sprite/drawn_battle.h"

#include <cmath>
#include <cstdlib>

#include "tools/sprite/picture_name.h"
#include "tools/sprite/shape_canvas.h"

namespace sprite_tool {

namespace {

// Far enough for a shot at the centre of a diagonal neighbour (64 × √2 pixels away).
constexpr int kWeaponSize = 200;
constexpr int kDamageSize = 48;

struct Shot {
    Point2 from, to;
    // 0 at the first frame, 1 at the last.
    double t;
    // Runs from 0 to kWeaponFrames - 1. The drawing functions change phase at fixed frame numbers
    // that fit six frames, so another count means retiming them.
    int frame;
};

Point2 Along(const Shot& s, double f) {
    return {s.from.x + (s.to.x - s.from.x) * f, s.from.y + (s.to.y - s.from.y) * f};
}

// A beam that reaches out over the first half and fades over the second.
void DrawBeam(ShapeCanvas& c, const Shot& s, const Colour& core, const Colour& halo, double width) {
    // The tip covers a third, two thirds and all of the path in frames 0 to 2; the strength then
    // drops to 0.75, 0.5 and 0.25. The glow at the target waits for the tip to arrive.
    const double reach = std::min(1.0, (s.frame + 1) / 3.0);
    const double fade = s.frame < 3 ? 1.0 : 1.0 - (s.frame - 2) / 4.0;
    const Point2 tip = Along(s, reach);
    c.AddBeam(s.from, tip, width * 2.2, halo, 0.55 * fade);
    c.AddBeam(s.from, tip, width, core, 0.95 * fade);
    c.AddGlow(s.from, width * 3, core, 0.7 * fade);
    if (reach >= 1)
        c.AddGlow(s.to, width * 4.5, halo, 0.9 * fade);
}

// A bolt that travels to the target and bursts there.
void DrawBolt(ShapeCanvas& c, const Shot& s, const Colour& core, const Colour& halo, double radius) {
    if (s.frame < 4) {
        // Frames 0 to 3 put the bolt at a quarter, half, three quarters and the end of the path,
        // trailing the quarter just covered. Frames 4 and 5 are the burst, wider and fainter in
        // the second.
        const Point2 at = Along(s, (s.frame + 1) / 4.0);
        c.AddBeam(Along(s, s.frame / 4.0), at, radius, halo, 0.5);
        c.AddGlow(at, radius * 2.4, halo, 0.9);
        c.FillDisc(at, radius * 0.7, core);
    } else {
        const double r = radius * (s.frame == 4 ? 2.6 : 3.6);
        c.AddGlow(s.to, r * 1.4, halo, s.frame == 4 ? 1.0 : 0.6);
        c.AddGlow(s.to, r * 0.7, core, s.frame == 4 ? 1.0 : 0.5);
    }
}

// Rings that roll out along the path.
void DrawWaves(ShapeCanvas& c, const Shot& s, const Colour& colour) {
    for (int i = 0; i < 3; ++i) {
        // The rings are 0.14 of the path apart. In frame 4 they stand at 0.8, 0.94 and 1.08, and
        // the last is skipped because it is past the target.
        const double f = (s.frame + i * 0.7) / 5.0;
        if (f > 1)
            continue;
        const Point2 at = Along(s, f);
        const double r = 7 + 9 * f;
        c.AddGlow(at, r * 1.6, colour, 0.8 * (1 - f * 0.5));
        c.AddGlow(at, r * 0.6, Colour{240, 220, 255}, 0.5);
    }
    if (s.frame >= 4)
        c.AddGlow(s.to, 22, colour, 0.8);
}

void DrawMissile(ShapeCanvas& c, const Shot& s) {
    if (s.frame < 4) {
        const double f = (s.frame + 1) / 4.0;
        // In frame 0 the flame is at 0.13 of the path, still ahead of the trail's start at 0.05.
        const Point2 at = Along(s, f), back = Along(s, f - 0.12);
        c.AddBeam(Along(s, 0.05), back, 3.5, Colour{200, 200, 210}, 0.35);
        c.AddGlow(back, 7, Colour{255, 170, 60}, 0.9);
        c.AddBeam(back, at, 2.2, Colour{190, 195, 205}, 1.0);
    } else {
        c.AddGlow(s.to, s.frame == 4 ? 26 : 34, Colour{255, 140, 40}, 0.95);
        c.AddGlow(s.to, s.frame == 4 ? 14 : 10, Colour{255, 240, 200}, 0.9);
    }
}

// Three claws raking across the target.
void DrawBite(ShapeCanvas& c, const Shot& s) {
    // The two ends must differ, or the divisions by length fail; DrawBattlePicture keeps them at
    // least 38 apart.
    const double dx = s.to.x - s.from.x, dy = s.to.y - s.from.y, length = std::hypot(dx, dy);
    const Point2 across{-dy / length, dx / length};
    // Goes from -14 to 14. Each mark stays 18 long: in frame 0 it spans 2 to 20 beyond the
    // target's end point, in frame 5 it lies 8 to 26 before it.
    const double sweep = (s.frame - 2.5) / 2.5 * 14;
    for (int i = -1; i <= 1; ++i) {
        const Point2 mid{s.to.x + across.x * i * 7, s.to.y + across.y * i * 7};
        const Point2 a{mid.x - dx / length * (12 + sweep), mid.y - dy / length * (12 + sweep)};
        const Point2 b{mid.x + dx / length * (6 - sweep), mid.y + dy / length * (6 - sweep)};
        c.AddBeam(a, b, 2.5, Colour{230, 40, 40}, s.frame < 5 ? 0.95 : 0.4);
    }
}

using WeaponDrawing = void (*)(ShapeCanvas&, const Shot&);

struct Weapon {
    const char* name;
    WeaponDrawing draw;
};

// The lambdas must not capture anything, or they would not convert to the plain function pointer
// in Weapon.
const Weapon kWeapons[] = {
    {"Phasor",
     [](ShapeCanvas& c, const Shot& s) {
         DrawBeam(c, s, Colour{255, 230, 140}, Colour{223, 149, 25}, 2.4);
     }},
    {"Plasma",
     [](ShapeCanvas& c, const Shot& s) {
         DrawBolt(c, s, Colour{220, 255, 220}, Colour{40, 230, 90}, 6.0);
     }},
    {"Graviton",
     [](ShapeCanvas& c, const Shot& s) {
         DrawWaves(c, s, Colour{170, 90, 255});
     }},
    {"Antimatter",
     [](ShapeCanvas& c, const Shot& s) {
         DrawBeam(c, s, Colour{245, 250, 255}, Colour{92, 119, 236}, 3.6);
     }},
    {"Missile", DrawMissile},
    {"Bite", DrawBite},
};

void DrawDamage(ShapeCanvas& c, int level, int frame) {
    const Point2 centre{kDamageSize / 2.0, kDamageSize / 2.0};
    // A few fixed spots on the hull, flickering frame by frame.
    const Point2 spots[] = {{-6, -4}, {7, 3}, {-2, 8}, {4, -9}};
    for (int i = 0; i < level + 1 && i < 4; ++i) {
        const Point2 at{centre.x + spots[i].x, centre.y + spots[i].y};
        // The sine repeats every four frames, as many as kDamageFrames, so the flicker loops
        // without a jump. The offset of 1.7 keeps the spots out of step, and the result stays
        // within 0.2 to 1.
        const double flicker = 0.6 + 0.4 * std::sin((frame + i * 1.7) * M_PI / 2);
        if (level >= 2) {
            const Point2 smoke{at.x + 1.5 * frame, at.y - 2.0 * frame};
            c.AddGlow(smoke, 6 + 2 * level, Colour{70, 70, 78}, 0.55);
        }
        if (level == 1) {
            c.AddGlow(at, 6 + 3 * flicker, Colour{180, 220, 255}, 0.9 * flicker);
        } else {
            c.AddGlow(at, 4 + 3 * level * flicker, Colour{255, 120, 20}, 0.9);
            c.AddGlow(at, 2 + level * flicker, Colour{255, 230, 140}, 0.9);
        }
    }
}

bool Number(const std::string& text, int* value) {
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    // An empty text leaves end at the terminator and would pass as 0, hence its own test; *end
    // catches trailing characters. Overflow comes back as an extreme long and fails the range.
    if (text.empty() || *end || n < 0 || n > 99)
        return false;
    *value = int(n);
    return true;
}

} // namespace

const std::vector<std::string>& DrawnWeaponNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const Weapon& w : kWeapons)
            list.push_back(w.name);
        return list;
    }();
    return names;
}

bool DrawBattlePicture(const std::string& name, Picture* picture) {
    const std::vector<std::string> f = SplitPictureName(name);
    if (f.size() == 3 && f[0] == "damage") {
        int level = 0, frame = 0;
        if (!Number(f[1], &level) || !Number(f[2], &frame) || level < 1 || level > 3 || frame >= kDamageFrames)
            return false;
        ShapeCanvas canvas(kDamageSize, kDamageSize);
        DrawDamage(canvas, level, frame);
        *picture = canvas.ToPicture();
        return true;
    }
    if (f.size() != 4 || f[0] != "weapon")
        return false;
    int facing = 0, frame = 0;
    if (!Number(f[2], &facing) || !Number(f[3], &frame) || facing > 7 || frame >= kWeaponFrames)
        return false;
    for (const Weapon& w : kWeapons) {
        if (f[1] != w.name)
            continue;
        const double angle = facing * 45.0 * M_PI / 180.0;
        // Facing 0 points along +y and facing 2 along -x. Odd facings are the diagonals, where the
        // next square's centre is about 90.5 away instead of 64.
        const Point2 direction{-std::sin(angle), std::cos(angle)};
        const double reach = facing % 2 ? 64.0 * std::sqrt(2.0) : 64.0;
        const Point2 centre{kWeaponSize / 2.0, kWeaponSize / 2.0};
        // Starts 16 from the centre and stops 10 short of the next one: facing 0 runs from (100,
        // 116) to (100, 154).
        Shot shot{{centre.x + direction.x * 16, centre.y + direction.y * 16},
                  {centre.x + direction.x * (reach - 10), centre.y + direction.y * (reach - 10)},
                  frame / double(kWeaponFrames - 1),
                  frame};
        ShapeCanvas canvas(kWeaponSize, kWeaponSize);
        w.draw(canvas, shot);
        *picture = canvas.ToPicture();
        return true;
    }
    return false;
}

} // namespace sprite_tool
