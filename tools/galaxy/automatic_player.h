#pragma once
// The player's part of the domestic screens while the tool plays him: the first governor's build
// order holds every improvement he can build, in the order they became available, and a colony
// of his without a social project takes the next one of that order. His research, when nothing
// is researched, heads for the Universal Translator first (without it no empire can talk with
// him), then takes the cheapest technology he can research.
class classGalaxy;

void RunAutomaticGovernor(classGalaxy& galaxy);
