/* Defines one ship and includes nothing, ending an include chain. */
SHIP Inner
    HitPoints 22
ENDSHIP
