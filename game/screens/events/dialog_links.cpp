/*
 * Keeps one current links pointer, not owned, that falls back to a do-nothing object.
 */
#include "game/screens/events/dialog_links.h"

namespace {

DialogLinks g_quiet;
DialogLinks* g_links = &g_quiet;

} // namespace

void SetDialogLinks(DialogLinks* links) {
    g_links = links ? links : &g_quiet;
}

DialogLinks& QueryDialogLinks() {
    return *g_links;
}
