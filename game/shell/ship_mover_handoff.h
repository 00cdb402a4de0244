#pragma once
// The windows belong to the user-interface thread. The optional ship-mover thread moves ships
// only while the user-interface thread waits for it at one point of its frame step, between
// frames, when the game screen shows the game and no between-turns sequence runs; so the two
// never work on the same windows or ships at once. What the mover asks of the screens is carried
// out by the user-interface thread afterwards (TurnSequence::RunPostedScreenCalls).
// The frame step's point: when the mover waits for its turn, it moves its ships now.
void LetShipMoverRun();
// Installs the ship-mover thread's side of the hand-off.
void InstallShipMoverHandoff();
