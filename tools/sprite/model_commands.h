#pragma once
// The model side of the sprite tool. A model book is a sprite book whose tags name animations
// (Model_Animation[_Aoptions] at the first slot of each run, see model2d_manager.h); `sprite pack`
// writes such tags. WriteModels builds the models those tags name, as the game does when it
// loads the library, and stores each as an "MDL2" block of the library named after the model.
#include <iosfwd>
#include <string>

namespace sprite_tool {

// 0 on success (one line per animation to `out`), else the reason to `errors` and 1.
int WriteModels(const std::string& library, const std::string& book, std::ostream& out, std::ostream& errors);

} // namespace sprite_tool
