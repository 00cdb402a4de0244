#pragma once
// One selection marker the sector map draws around a selected ship or star: a playing copy of the
// model "bracket01", the galaxy index of the object it surrounds and its kind (1 ship, 2 star).
// The instance is made once and kept; a free slot has the index -1.
#include <cstdint>

class Model2DInstance;

class SelectionBracket {
public:
    static constexpr int32_t kShip = 1, kStar = 2;
    static constexpr const char* kModel = "bracket01";

    SelectionBracket() = default;
    SelectionBracket(const SelectionBracket&) = delete;
    SelectionBracket& operator=(const SelectionBracket&) = delete;
    ~SelectionBracket();

    // 0 when the instance is there (made now or before), 1 when the model cannot be had.
    int Load();
    void Activate(int32_t kind, int32_t objectIndex);
    void Reset();
    void Animate(float elapsed);
    int InUse() const { return objectIndex_ != -1 ? 1 : 0; }
    int32_t QueryIndex() const { return objectIndex_; }
    int32_t QueryKind() const { return kind_ & 3; }
    // 1 without an instance.
    int QuerySprite(uint16_t* book, uint16_t* frame) const;

private:
    Model2DInstance* instance_ = nullptr;
    int32_t objectIndex_ = -1;
    int32_t kind_ = 0;
};
