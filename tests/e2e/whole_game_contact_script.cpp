#include "whole_game_contact_script.h"

#include "whole_game_script.h"

namespace e2e {

namespace {

// The message dialog's Done, and a question's Yes.
constexpr int kMessageDoneX = 642, kMessageDoneY = 468, kYesX = 512, kYesY = 468;
// The game screen: the Map and Foreign buttons, Find, and the sector map's centre, where Find
// brings the ship it selects.
constexpr int kMapX = 52, kForeignX = 376 + 44, kToolbarY = 5 + 15;
constexpr int kFindX = 760 + 12 + 55, kFindY = 700 + 16 + 18;
constexpr int kCentreX = 380, kCentreY = 40 + 280, kSquare = 64;
// The foreign policy screen's Speak.
constexpr int kSpeakX = 119, kSpeakY = 462;
// The trade screen: the first row of the player's technologies and of the partner's money and
// influence, Send and Leave; the amount pop-up's sum and its Done, where the partner's anchor puts
// the pop-up (its panel at 624, 420: the anchor's 686 less what keeps the panel on the screen).
constexpr int kPlayerTechX = 182 + 60, kPlayerTechY = 456 + 9;
constexpr int kPartnerMoneyX = 520 + 60, kPartnerMoneyY = 326 + 9;
constexpr int kSendX = 354 + 75, kLeaveX = 520 + 75, kTradeButtonY = 710 + 17;
constexpr int kPopupDx = 624 - 312, kPopupDy = 420 - 246;
constexpr int kAmountX = 332 + kPopupDx + 60, kAmountY = 356 + kPopupDy + 14, kAmountDoneX = 352 + kPopupDx + 70,
              kAmountDoneY = 456 + kPopupDy + 16;
// The senate's Next (and Done).
constexpr int kSenateNextX = 802 + 75, kSenateNextY = 640 + 20;

} // namespace

PlayerScript MeetTradeAndFight(const ContactPosition& position) {
    PlayerScript s = LoadThroughTheMenu(position.save);
    s.Shot("30_loaded", 1000);

    // The meeting: at the month's update the destroyer's sight shows the empire's home star; its
    // greeting comes in the message dialog between the turns.
    s.Key("enter", 300);
    s.Wait("Message: " + position.greeting);
    s.Shot("31_first_contact", 600);
    s.Click(kMessageDoneX, kMessageDoneY, 300);

    // The talks: the foreign policy screen lists the empire, Speak opens the trade screen.
    s.Click(kForeignX, kToolbarY, 600);
    s.Shot("32_foreign", 600);
    s.Click(kSpeakX, kSpeakY);
    s.Wait("Trade: the talk with the " + position.empire + " opens");
    s.Shot("33_trade", 600);
    // Our technology for a sum of theirs: the money row opens the amount pop-up, whose sum is
    // typed over.
    s.Click(kPlayerTechX, kPlayerTechY, 400);
    s.Click(kPartnerMoneyX, kPartnerMoneyY, 400);
    s.Shot("34_amount", 400);
    s.Click(kAmountX, kAmountY, 100);
    TypeOver(s, position.price);
    s.Shot("35_price", 300);
    s.Click(kAmountDoneX, kAmountDoneY, 300);
    s.Click(kSendX, kTradeButtonY, 400);
    s.Wait("Trade: a deal with the " + position.empire + " is carried out");
    s.Shot("36_deal", 600);
    s.Click(kLeaveX, kTradeButtonY, 300);
    s.Click(kMapX, kToolbarY, 600);
    s.Shot("37_map", 600);

    // The fight: Find until the destroyer stands in the map's centre, then a right click on the
    // empire's star beside it; attacking it means war, which the player is asked about and the
    // senate votes on.
    for (int i = 0; i < position.finds; ++i)
        s.Click(kFindX, kFindY, 800);
    s.Wait("Game screen: Find shows " + position.warship);
    s.RightClick(kCentreX + position.starDx * kSquare, kCentreY, 600);
    s.Wait("heads for square");
    s.Wait("Question: ");
    s.Shot("38_war_question", 600);
    s.Click(kYesX, kYesY, 300);
    s.Shot("39_senate", 1000);
    s.Click(kSenateNextX, kSenateNextY, 300);
    s.Wait("Senate: the vote on war with the " + position.empire);
    s.Shot("40_vote", 600);
    s.Click(kSenateNextX, kSenateNextY, 300);
    s.Wait("Battle: " + position.warship);
    s.Shot("41_fought", 2500);

    // Saved as "Fought", for the test to look into; then the menu and Quit.
    s.Append(SaveAndQuit("Fought"));
    return s;
}

} // namespace e2e
