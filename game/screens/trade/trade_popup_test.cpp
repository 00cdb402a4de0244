// The amount pop-up on the data set's own layout and fonts: what the player types into the entry
// he clicked into reaches it, and the offer on the table takes the typed sum.
#include "game/screens/trade/trade_popup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "engine/windows/event_codes.h"
#include "engine/windows/mwin_text_entry.h"
#include "game/ai/trade_table.h"
#include "game/empire/civilization.h"
#include "game/empire/test_galaxy.h"
#include "game/shell/ui_layer.h"

namespace {

// Runs the pop-up against the real layout and font files. The register calls take paths relative
// to the working directory, so SetUp moves into the game folder first and TearDown moves back
// last. The trade table is reached through a global query, so its offers and partner are cleared
// too, or they would carry over into later tests.
class TradePopupOnItsLayout : public testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(ORVANE_GAME_DIR);
        CreateUILayer();
        QueryFontManager().SetSpriteManager(QueryUISpriteManager());
        QueryUISpriteManager()->RegisterBlocks("Setup\\*.zkl");
        QueryUISpriteManager()->RegisterBlocks("Fonts\\*.fnt");
        FTDataManagerLoadFonts(&QueryFontManager(), "Fonts\\*.fnt");
        for (int32_t i = 0; i <= 1; ++i) {
            classCivilization* c = galaxy_->CreatePlainCivilization(i == 0 ? "Humans" : "Empire", i, nullptr);
            c->SetClass(kCivMajorEmpire);
            c->SetTreasury(1000);
        }
        // Partner 1 is the "Empire" civilization made with index 1 in the loop above. Its treasury
        // of 1000 leaves room for the sum typed in the test.
        QueryTradeTable().SetPartner(1);
        popup_ = std::make_unique<TradePopup>(&root_, nullptr, QueryUISpriteManager(), &QueryFontManager());
    }
    void TearDown() override {
        popup_.reset();
        QueryTradeTable().ClearOffers();
        QueryTradeTable().SetPartner(-1);
        DestroyUILayer();
        std::filesystem::current_path(previous_);
    }
    // A key as the keyboard sends it: down, then (for a character or Enter) pressed.
    void Key(uint16_t key) {
        // The event code goes in the upper 16 bits. The lower 16, where a control's key would
        // stand, stay 0.
        popup_->HandleMessage(uint32_t(kEventKeyDown) << 16, key, 0);
        if (key < 0x100 || key == kKeyEnter)
            popup_->HandleMessage(uint32_t(kEventKeyPress) << 16, key, 0);
    }

    std::filesystem::path previous_;
    testing_support::TestGalaxy galaxy_;
    MWin root_{nullptr};
    std::unique_ptr<TradePopup> popup_;
};

TEST_F(TradePopupOnItsLayout, FiguresTypedIntoTheClickedEntryReachItAndTheOffer) {
    // Money mode with an amount of 100 and 0 months. End puts the caret behind the figure, three
    // Backspaces take off its three digits, and the typed 4 and 2 then make 42 and not 10042.
    popup_->Open({TradeTable::kPartnerSide, 1, 100, 0});
    auto* amount = dynamic_cast<MWinTextEntry*>(popup_->QueryControl(TradePopup::kAmount));
    ASSERT_NE(amount, nullptr) << "the layout has no amount entry";
    amount->SetFocus();
    Key(kKeyEnd);
    for (int i = 0; i < 3; ++i)
        Key(kKeyBackspace);
    Key('4');
    Key('2');
    EXPECT_EQ(popup_->QueryAmount(), 42);
    // Enter has to close the pop-up and leave the sum in the partner's offer, so both are checked
    // after it.
    Key(kKeyEnter);
    EXPECT_TRUE(popup_->QueryHidden());
    const TradeOfferEntry* offer = QueryTradeTable().FindOfferEntry(TradeTable::kPartnerSide, kTradeMoney,
                                                                    kTradeItemMoney);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->amount, 42);
}

} // namespace
