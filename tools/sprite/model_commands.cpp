/*
 * Builds 2D models from the tags of a sprite book and stores them as blocks in the same library.
 * WriteModels loads and parses the tag block, lets BuildModelsFromTags fill a Model2DManager, then
 * takes the models one at a time: serialise, store, read back, list the animations. The first
 * failure ends the run with 1, and models stored before it stay in the library.
 */
#include "tools/sprite/model_commands.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "engine/core/book_tag.h"
#include "engine/core/library.h"
#include "engine/core/library_format.h"
#include "engine/render/model2d.h"
#include "engine/render/model2d_manager.h"
#include "engine/sprites/sprite_manager.h"
#include "tools/sprite/library_folder.h"

namespace sprite_tool {

namespace {

// The block as the library gives it back must read as the model that was written.
bool ReadsBack(Library& library, const char* name, const std::vector<uint8_t>& written) {
    void* data = nullptr;
    uint32_t size = 0;
    if (library.RequestLibrary(name, &data, &size) != ERRORSTATUS_OK)
        return false;
    Model2D model;
    // The block must both parse as a model and match byte for byte. The size test has to come
    // before std::equal, which reads written.size() bytes from `data`, and the block may be
    // released only after both.
    const bool same = model.FromBlock(static_cast<const uint8_t*>(data), size) == ERRORSTATUS_OK &&
                      size == written.size() && std::equal(written.begin(), written.end(), static_cast<uint8_t*>(data));
    library.ReleaseLibrary(&data);
    return same;
}

} // namespace

int WriteModels(const std::string& libraryPath, const std::string& book, std::ostream& out, std::ostream& errors) {
    // Declared first so that it is destroyed last: the old root folder comes back only after the
    // library and the managers are gone.
    LibraryFolder folder(libraryPath);
    Library library;
    if (library.RegisterBlocks(folder.Name(), SpriteManager::kBlockType) != ERRORSTATUS_OK) {
        errors << "sprite: cannot read " << libraryPath << "\n";
        return 1;
    }
    SpriteManager sprites(&library, nullptr);
    uint8_t* tagBlock = nullptr;
    uint32_t tagSize = 0;
    if (sprites.LoadBookTags(book.c_str(), &tagBlock, &tagSize) != ERRORSTATUS_OK) {
        errors << "sprite: no tagged sprite book " << book << " in " << libraryPath << "\n";
        return 1;
    }
    BookTag* tags = nullptr;
    const ERRORSTATUS read = BookTag::ListFromBlock(&tags, tagBlock, tagSize);
    // The parse result is kept in `read` so that the tag block and the tag list are both freed
    // before a failure is reported.
    sprites.ReleaseTagBlock(&tagBlock);
    Model2DManager models(&sprites);
    if (read == ERRORSTATUS_OK)
        BuildModelsFromTags(tags, book.c_str(), &models);
    if (tags)
        tags->DeleteList();
    // A book whose tags parse but give no model is an error too.
    if (read != ERRORSTATUS_OK || !models.QueryModels()) {
        errors << "sprite: the tags of " << book << " name no model\n";
        return 1;
    }
    for (const Model2D* model = models.QueryModels(); model; model = model->QueryNext()) {
        uint8_t* data = nullptr;
        uint32_t size = 0;
        if (model->ToBlock(&data, &size) != ERRORSTATUS_OK) {
            errors << "sprite: cannot write the block of model " << model->QueryName() << "\n";
            return 1;
        }
        // The copy lets the model's own buffer be released at once and remains for the comparison
        // after storing.
        const std::vector<uint8_t> block(data, data + size);
        Model2D::ReleaseBlock(&data);
        char name[kBlockNameSize];
        SetBlockName(name, model->QueryName());
        uint32_t stored = 0;
        // With both flags a second run replaces the block of the same name. ReadsBack runs only if
        // storing succeeded, and a mismatch counts as a failure to store.
        if (library.AddLibrary(folder.Name(), name, Model2D::kBlockType, block.data(), size, &stored,
                               Library::kCreate | Library::kReplace) != ERRORSTATUS_OK ||
            !ReadsBack(library, name, block)) {
            errors << "sprite: cannot store model " << name << " in " << libraryPath << " (error "
                   << library.QueryError() << ")\n";
            return 1;
        }
        for (const Model2DAnimation* a = model->QueryAnimations(); a; a = a->QueryNext()) {
            // An animation without front frames is listed by its first back frame, and one with
            // neither shows slot 0.
            const Model2DFrame* first = a->QueryFrames() ? a->QueryFrames() : a->QueryBackFrames();
            out << model->QueryName() << " " << a->QueryName() << ": " << a->QueryFrameCount() << " frames x "
                << a->QueryFacings() << " facings from slot " << (first ? first->slot : 0) << ", "
                << 1.0f / a->QueryFrameTime() << " a second\n";
        }
    }
    return 0;
}

} // namespace sprite_tool
