#pragma once
// For the technology and trade windows' tests: the data set's layouts, strings and fonts from the
// built game folder, read with the working folder there for the test's lifetime.
#include <filesystem>

#include "engine/render/ft_data_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "game/empire/event_message.h"
#include "game/shell/game_shell_state.h"
#include "game/shell/ui_layer.h"

namespace empire_test {

class GameFolderUI {
public:
    GameFolderUI() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(ORVANE_GAME_DIR);
        SetInterfaceThread();
        CreateUILayer();
        QueryFontManager().SetSpriteManager(QueryUISpriteManager());
        for (const char* mask : {"Setup\\*.zkl", "Gfx\\*.zkl", "Fonts\\*.fnt"})
            QueryUISpriteManager()->RegisterBlocks(mask);
        FTDataManagerLoadFonts(&QueryFontManager(), "Fonts\\*.fnt");
    }
    ~GameFolderUI() {
        DestroyUILayer();
        std::filesystem::current_path(previous_);
    }
    GameFolderUI(const GameFolderUI&) = delete;
    GameFolderUI& operator=(const GameFolderUI&) = delete;

private:
    std::filesystem::path previous_;
};

} // namespace empire_test
