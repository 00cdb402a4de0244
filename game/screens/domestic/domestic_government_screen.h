#pragma once
// The government page of the domestic hub: the four kinds of government (Imperial, Republic,
// Democracy, Star Federation), those the player may choose (by the technologies known, or the
// United Planets' government law), a description of the selected one in the words of the empire's
// alignment, and the button that changes the government: a step up takes effect at once, a step
// back goes to a senate vote. While the government law is in force no change can be made.
#include <cstdint>

#include "game/screens/empire/field_screen.h"

class DomesticGovernmentScreen : public FieldScreen {
public:
    static constexpr const char* kLayout = "DGovernment";
    static constexpr const char* kBook = "DomGovernmentScreen";
    static constexpr uint16_t kFirstControlId = 3400;
    static constexpr uint16_t kKeyChange = 1, kKeyReformTitle = 2, kKeyFirstTitle = 3, kKeyFirstBackground = 7,
                              kKeyFirstChoice = 11, kKeyDescription = 107;
    // The United Planets law that fixes the government.
    static constexpr int32_t kGovernmentLaw = 18;

    DomesticGovernmentScreen(MWin* parent, const int16_t* states, SpriteManager* rowSprites, uint16_t rowBook);
    ~DomesticGovernmentScreen() override;

    void Show() override;
    void Refresh();
    void UpdateButtons();
    void UpdateDescription(int32_t type);
    int32_t QueryCurrentGovernment() const;
    int32_t QuerySelected() const { return selected_; }
    // A click on the area of a type: selects it when it is offered.
    void Select(int32_t type);
    // The Change button: up at once, down to the senate, the same type nothing.
    void ChangeGovernment();
    // The description's key for a type and alignment ("Gov%lu" with "Evil", "Good" or nothing).
    static std::string DescriptionKey(int32_t type, int32_t alignment);
    uint32_t HandleMessage(uint32_t message, MWinValue value, uint32_t value2) override;

private:
    uint16_t book_ = 0xFFFF;
    uint16_t downSprites_[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, upSprites_[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    int32_t selected_ = 0;
};

DomesticGovernmentScreen* QueryDomesticGovernmentScreen();
void RegisterDomesticGovernmentScreen();
