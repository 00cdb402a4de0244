#pragma once
// The governors page of the domestic hub. In social mode the player edits the build orders of
// the four planet governors: the upper list offers the ordinary improvements the empire can build
// and the governor's order lacks, the lower list is the order itself, with priority buttons. In
// military mode the player swaps, over all of the player's colonies at once, one design under
// construction (upper list) for another (lower list).
//
// ApplyGovernors hands the edited orders to the colonies; the hub calls it when the page is left,
// on Done and when the hub is hidden, and the page itself before each showing, so edits are never
// dropped.
#include <cstdint>
#include <string>
#include <vector>

#include "game/screens/empire/field_screen.h"

class classShipType;

class DomesticGovernorsScreen : public FieldScreen {
public:
    static constexpr const char* kLayout = "DomesticGovernor";
    static constexpr const char* kBook = "DomesticGovernors";
    static constexpr uint16_t kFirstControlId = 3800;
    static constexpr uint16_t kKeyUpperTitle = 1, kKeyFirstUpper = 2, kKeyLowerTitle = 12, kKeyFirstLower = 13,
                              kKeyPriorityTitle = 32, kKeyGovernorTitle = 33, kKeyFirstGovernor = 36, kKeySwap = 41,
                              kKeyUpperUp = 42, kKeyUpperDown = 43, kKeyLowerUp = 44, kKeyLowerDown = 45,
                              kKeyPriorityUp = 46, kKeyPriorityDown = 47, kKeyMode = 48, kKeyPicture = 50,
                              kKeyFirstNumber = 51, kKeyApply = 70;
    static constexpr int kUpperRows = 10, kLowerRows = 19, kCandidates = 200, kOrderLength = 200;
    static constexpr uint16_t kNone = 999;
    // The page's picture: a governor in the social mode, two ships trading places in the military.
    static constexpr const char* kGovernorPicture = "Gfx\\DomGov_Governor01.pcx";
    static constexpr const char* kSwapPicture = "Gfx\\DomGov_MilSwap01.pcx";
    enum Mode : int { kSocial = 0, kMilitary = 1 };

    DomesticGovernorsScreen(MWin* parent, const int16_t* states, SpriteManager* rowSprites, uint16_t rowBook);
    ~DomesticGovernorsScreen() override;

    // Applies the edits made since the last showing, then shows the page afresh.
    void Show() override;
    void Refresh();
    // Every colony of the player under a governor whose order changed takes its next project
    // from the order (see the cpp for who keeps what); the marks are cleared.
    void ApplyGovernors();
    void ApplyMilitarySwap();

    void SelectGovernor(int governor);
    void SetMode(int mode);
    // A click on an upper or lower row (0-based): the first selects, the second adds or removes.
    void ClickUpperRow(int row);
    void ClickLowerRow(int row);
    void MovePriority(int direction);
    void ScrollUpper(int step);
    void ScrollLower(int step);

    int QueryMode() const { return mode_; }
    int QueryGovernor() const { return governor_; }
    int QueryChanged(int governor) const { return governor >= 0 && governor < 5 ? changed_[governor] : 0; }
    uint16_t QueryUpperSelection() const { return upperSelection_; }
    uint16_t QueryLowerSelection() const { return lowerSelection_; }
    int32_t QueryUpperScroll() const { return upperScroll_; }
    int32_t QueryLowerScroll() const { return lowerScroll_; }
    int32_t QueryUpperCount() const { return upperCount_; }
    int32_t QueryLowerCount() const { return lowerCount_; }
    // The picture file shown, "" when it could not be read.
    const std::string& QueryPicture() const { return picture_; }
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2) override;

private:
    void BuildSocialCandidates();
    void BuildShipCandidates();
    void MarkChanged();
    void ShowPicture(const char* path);
    // The selected governor's order entry at an index, or the free mark outside it.
    uint16_t Entry(int32_t index) const;
    void SetEntry(int32_t index, uint16_t type);
    // The design an upper or lower row stands for: null for the BuildNothing row (a row inside the
    // list) or none; `inside` tells which.
    const classShipType* RowDesign(int32_t index, bool* inside) const;

    int mode_ = kSocial;
    std::string picture_;
    int governor_ = 1;
    uint16_t upperSelection_ = 0, lowerSelection_ = 0;
    int32_t upperScroll_ = 0, lowerScroll_ = 0;
    int32_t upperCount_ = 0, lowerCount_ = 0;
    int changed_[5] = {1, 0, 0, 0, 0};
    int32_t upperIds_[kUpperRows] = {};
    std::vector<int32_t> socialCandidates_;
    std::vector<const classShipType*> shipCandidates_;
};

DomesticGovernorsScreen* QueryDomesticGovernorsScreen();
void RegisterDomesticGovernorsScreen();
