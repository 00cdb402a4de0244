#pragma once
// A window that shows an animated 2D model and optionally one fixed sprite, both centred, and
// tells its parent about mouse and focus events. Field tables place it as the custom type MDLW.
#include <cstdint>

#include "engine/windows/mwin.h"
#include "engine/windows/mwin_link.h"

class Model2DInstance;
class Model2DManager;
class MWinEditFields;

class ModelMWin : public MWin {
public:
    // Notifications to the parent.
    static constexpr uint16_t kClicked = 0x8101, kDoubleClicked = 0x8102, kRightClicked = 0x8103,
                              kRightDoubleClicked = 0x8104, kEntered = 0x8105, kLeft = 0x8106, kFocusGained = 0x8107,
                              kFocusLost = 0x8108;

    ModelMWin(MWin* parent, SpriteManager* sprites, uint16_t id, uint32_t reserved, MWinLink** list);
    ~ModelMWin() override;

    void SetBroadcastList(MWinLink** list);
    int SetModel(const char* name);
    void ReleaseModel();
    int PlayAnimation(const char* name, uint32_t flags);
    int PlayAnimationAtSpeed(const char* name, uint32_t flags, float speed);
    void SetAnimationSpeed(float speed);
    void SetFacing(float degrees);
    uint32_t Advance(float elapsed);
    void SetSprite(uint16_t book, uint16_t sprite) {
        book_ = book;
        sprite_ = sprite;
        Invalidate();
    }
    int SetSpriteByName(const char* book, const char* tag);
    Model2DInstance* QueryModel() const { return model_; }
    uint16_t QuerySpriteBook() const { return book_; }
    uint16_t QuerySprite() const { return sprite_; }
    void Paint();

private:
    Model2DInstance* model_ = nullptr;
    MWinLink link_;
    MWinLink** list_ = nullptr;
    uint16_t book_ = kNoSprite, sprite_ = kNoSprite;
    float facing_ = 0.0f, speed_ = 1.0f;
};

void ModelMWinSetModelManager(Model2DManager* manager);
Model2DManager* ModelMWinQueryModelManager();
void ModelMWinPaint(MWin* window);
uint32_t ModelMWinCallback(void* window, uint32_t message, MWinValue p1, uint32_t p2);
// The field type MDLW.
int RegisterModelMWinType(MWinEditFields* fields);
