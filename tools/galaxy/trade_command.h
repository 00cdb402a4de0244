#pragma once
// The galaxy tool's trade mode: a deal between the player and a computer empire of a new galaxy
// is put on the table, priced and answered, and the partner's gain and cost, its answer and the
// key of its spoken line are printed, with both treasuries before and after.
//   galaxy trade --partner N [--give ITEM[,ITEM...]] [--ask ITEM[,ITEM...]]
//                [--list] [--seed S] [--size N] [--game FOLDER]
// --give is what the player offers, --ask what the partner is asked for. An ITEM is
// money:AMOUNT[xMONTHS], influence:POINTS, tech:ID, star:OBJECT-INDEX, ship:SERIAL, good:SLOT,
// peace, alliance, surrender, attack:CIV or makepeace:CIV. Amounts are kept within what the
// giver holds, and months within 0..50, as on the trade screen. --list prints what each side
// could give first, with the numbers its items go by. The line's draws start from the seed.
#include <iosfwd>

namespace galaxy_tool {

int TradeMain(int argc, char** argv, std::ostream& out, std::ostream& errors);

} // namespace galaxy_tool
