#pragma once
// The player's part of the domestic screens while the tool plays him: the first governor's build
// order holds every improvement he can build, in the order they became available, and a colony
// of his without a social project takes the next one of that order. His research, when nothing
// is researched, heads for the Universal Translator first (without it no empire can talk with
// him), then takes the cheapest technology he can research. His ships settle and explore
// (automatic_fleet.h), and with more than a reserve in the treasury he buys, once a month, the
// project that costs least to finish; his spending rate follows the month's balance.
#include <cstdint>

class classGalaxy;

void RunAutomaticGovernor(classGalaxy& galaxy);
// What the last RunAutomaticGovernor paid for a purchase, in bc (0 for none): the treasury moves
// by it on top of the month's income and expenses.
int32_t QueryAutomaticPurchase();
