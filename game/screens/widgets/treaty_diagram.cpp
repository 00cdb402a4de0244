/*
 * Draws coloured lines between pairs of empires over whatever lies on the target canvas. The
 * setters fill tables of end points, signed treaties and shown flags; ComputeLines turns these
 * into a list of lines, and DrawLines puts that list on a fresh sub-canvas. Both Show and the
 * paint callback end up in DrawLines. The setters do not redraw by themselves, so a change appears
 * with the next draw.
 */
#include "game/screens/widgets/treaty_diagram.h"

#include "engine/graphics/canvas.h"

namespace {

uint32_t TreatyMessages(void*, uint32_t, MWinValue, uint32_t) {
    return 0;
}

// 0xBBGGRR colours of the four treaty kinds.
constexpr uint32_t kKindColours[classTreatyDiagram::kKinds] = {0xFF2020, 0x2020FF, 0x2096FF, 0x20FF20};

} // namespace

// The size is taken from the parent once, here, so the parent needs its final size before the
// diagram is made.
classTreatyDiagram::classTreatyDiagram(MWin* parent, Canvas* canvas, SpriteManager* sprites) : MWin(parent) {
    SetSpriteManager(sprites);
    SetMessageCallback(TreatyMessages);
    SetPaintCallback(Paint);
    SetDrawStyle(0);
    SetPosition(0, 0);
    if (parent)
        SetSize(parent->QueryWidth(), parent->QueryHeight());
    SetCanvas(canvas);
    SetAlwaysRedraw(0);
}

classTreatyDiagram::~classTreatyDiagram() = default;

// Stores one end only: the other end of the line is the point stored with i and j swapped. With
// kSpreadDown, (30, 15) for kind 0 puts kinds 1 to 3 at y 17, 19 and 21, so that the lines of
// several treaties do not cover each other. This overwrites points set earlier for those kinds.
void classTreatyDiagram::SetLinePoints(int i, int j, int k, int16_t x, int16_t y, int spread) {
    if (!Valid(i, j, k))
        return;
    points_[i][j][k] = {x, y};
    // Values outside the four directions end here, so the default case below stands for
    // kSpreadDown alone.
    if (k != 0 || spread < kSpreadRight || spread > kSpreadDown)
        return;
    for (int kind = 1; kind < kKinds; ++kind) {
        const int16_t d = static_cast<int16_t>(2 * kind);
        Point p{x, y};
        switch (spread) {
        case kSpreadRight:
            p.x = static_cast<int16_t>(x + d);
            break;
        case kSpreadLeft:
            p.x = static_cast<int16_t>(x - d);
            break;
        case kSpreadUp:
            p.y = static_cast<int16_t>(y - d);
            break;
        default:
            p.y = static_cast<int16_t>(y + d);
            break;
        }
        points_[i][j][kind] = p;
    }
}

void classTreatyDiagram::SetTreaty(int i, int j, int k, int signed_) {
    if (Valid(i, j, k))
        treaties_[i][j][k] = signed_ ? 1 : 0;
}

void classTreatyDiagram::SetKindShown(int k, int shown) {
    if (k >= 0 && k < kKinds)
        kinds_[k] = shown ? 1 : 0;
}

void classTreatyDiagram::SetEmpireShown(int i, int shown) {
    if (i >= 0 && i < kEmpires)
        empires_[i] = shown ? 1 : 0;
}

// Goes through ordered pairs: a treaty stored for (0, 1) gives one line, and storing it for (1, 0)
// as well gives a second one over the same two points.
std::vector<classTreatyDiagram::Line> classTreatyDiagram::ComputeLines() const {
    std::vector<Line> lines;
    for (int i = 0; i < kEmpires; ++i)
        for (int j = 0; j < kEmpires; ++j) {
            if (!empires_[i] || !empires_[j])
                continue;
            for (int k = 0; k < kKinds; ++k) {
                if (!kinds_[k] || !treaties_[i][j][k])
                    continue;
                const Point a = points_[i][j][k], b = points_[j][i][k];
                // Points start as (0, 0), so a pair whose ends were not set draws nothing.
                if (a.x == 0 || a.y == 0 || b.x == 0 || b.y == 0)
                    continue;
                lines.push_back({a.x, a.y, b.x, b.y, kKindColours[k]});
            }
        }
    return lines;
}

void classTreatyDiagram::DrawLines() {
    Canvas* target = QueryCanvas();
    if (!target || !target->IsValid() || QueryWidth() <= 0 || QueryHeight() <= 0)
        return;
    // The view is made anew over the target's current pixels on every draw: a flipped display
    // buffer leaves no stale rows behind.
    int16_t x = 0, y = 0;
    QueryScreenPosition(QueryX(), QueryY(), &x, &y);
    if (x < 0 || y < 0 || x >= static_cast<int>(target->QueryWidth()) || y >= static_cast<int>(target->QueryHeight()))
        return;
    // The view starts at the window's corner, which lets the stored points be used as they are.
    // Assigning it releases the view of the previous draw.
    canvas_ = Canvas::CreateSubCanvas(x, y, QueryWidth(), QueryHeight(), target, 0);
    if (!canvas_ || canvas_->Lock(nullptr) != ERRORSTATUS_OK)
        return;
    for (const Line& line : ComputeLines()) {
        canvas_->SetRGBColor(line.colour);
        canvas_->DrawLine(line.x1, line.y1, line.x2, line.y2);
    }
    canvas_->Unlock();
}

void classTreatyDiagram::Show() {
    DrawLines();
    MWin::Show();
}

// The lines follow DefaultPaint so that they lie on top of what it draws.
void classTreatyDiagram::Paint(MWin* window) {
    DefaultPaint(window);
    static_cast<classTreatyDiagram*>(window)->DrawLines();
}
