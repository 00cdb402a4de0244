// Models from sprite-book tags: the walk over a book's tag list and the scan of the libraries.
#include <cctype>
#include <cstring>
#include <new>

#include "engine/core/book_tag.h"
#include "engine/core/debug_log.h"
#include "engine/core/disk_data.h"
#include "engine/core/library.h"
#include "engine/core/string_utils.h"
#include "engine/graphics/palette_manager.h"
#include "engine/render/model2d.h"
#include "engine/render/model2d_manager.h"
#include "engine/render/tagged_books.h"
#include "engine/sprites/sprite_manager.h"

namespace {

// What the options of one tag say.
struct TagOptions {
    // These defaults hold for a tag without an options part, or with one that does not begin with
    // an A.
    uint32_t facings = 1;
    bool everySecondSlot = false;
    bool secondary = false;
    int32_t value1 = 0;
};

// Reads the digits at `at`, if any; the number saturates instead of overflowing.
bool ReadNumber(const char*& at, uint32_t* number) {
    // Without a digit both the position and the number stay untouched, so callers can keep their
    // earlier value.
    if (!std::isdigit(static_cast<unsigned char>(*at)))
        return false;
    uint64_t value = 0;
    while (std::isdigit(static_cast<unsigned char>(*at))) {
        value = value * 10 + uint64_t(*at - '0');
        // Clamping inside the loop keeps the next multiplication by ten well within 64 bits, while
        // the remaining digits are still consumed.
        if (value > UINT32_MAX)
            value = UINT32_MAX;
        ++at;
    }
    *number = uint32_t(value);
    return true;
}

// The options after the 'A' run to the end of the tag's name; the frame rate is the book's.
void ReadOptions(const char* at, TagOptions* options, float* frameRate) {
    // A number standing by itself is the facing count, and one straight after V, C or F belongs to
    // that letter. "2F5" therefore means 2 facings at rate 5. Letters count in either case, and a
    // repeated option overrides the earlier one.
    while (*at) {
        const char c = char(std::toupper(static_cast<unsigned char>(*at)));
        uint32_t number = 0;
        if (std::isdigit(static_cast<unsigned char>(c))) {
            ReadNumber(at, &number);
            options->facings = number;
            continue;
        }
        ++at;
        switch (c) {
        case 'S':
            options->everySecondSlot = true;
            break;
        case 'B':
            options->secondary = true;
            break;
        case 'V':
            if (ReadNumber(at, &number))
                options->value1 = int32_t(number);
            break;
        case 'C':
            // The number is read only to get past it; left in place, it would be taken for the
            // facing count on the next turn.
            ReadNumber(at, &number);
            break;
        case 'F':
            if (ReadNumber(at, &number))
                *frameRate = float(number);
            break;
        default: // R, and anything unknown
            break;
        }
    }
}

} // namespace

// Turns tags named model_animation_options into animations. A tag marks the first slot of its
// animation and the following tag's slot marks the end, so the list has to be in ascending slot
// order.
void BuildModelsFromTags(const BookTag* tags, const char* bookName, Model2DManager* manager) {
    if (!manager)
        return;
    float frameRate = QueryModelDefaultFrameRate(); // kept from tag to tag within one book
    for (const BookTag* tag = tags; tag; tag = tag->QueryNext()) {
        const char* pieces[4];
        uint32_t lengths[4];
        // A tag with fewer than two pieces builds nothing, yet it still ends the animation before
        // it, because the length is taken from the next tag whatever its name.
        const uint32_t count = tag->SplitName(pieces, lengths, '_', 3);
        if (count < 2)
            continue;
        char modelName[Model2D::kNameSize];
        char animationName[Model2DAnimation::kNameSize];
        SafeStrNCpy(modelName, pieces[0], sizeof(modelName), lengths[0]);
        SafeStrNCpy(animationName, pieces[1], sizeof(animationName), lengths[1]);
        TagOptions options;
        // Options are read before the check for an existing animation, so a rate in a repeated tag
        // still applies to the tags after it.
        if (count == 3 && (pieces[2][0] == 'A' || pieces[2][0] == 'a'))
            ReadOptions(pieces[2] + 1, &options, &frameRate);

        // The lookup covers the whole manager, so one model can gather animations from several
        // books and files.
        Model2D* model = manager->FindModel(modelName);
        if (!model) {
            model = new (std::nothrow) Model2D(modelName);
            if (!model) {
                ENGINE_ASSERT();
                return;
            }
            manager->AddModels(model);
        }
        if (model->FindAnimation(animationName))
            continue; // an animation is built once, by the first tag naming it
        Model2DAnimation* animation = model->AddAnimation(animationName, bookName);
        if (!animation)
            return;

        // One frame is the fallback when the end cannot be told, as for the last tag of a book.
        uint32_t frames = 1;
        const BookTag* next = tag->QueryNext();
        if (!next) {
            DebugMessageF("Unable to determine number of frames in animation %s", animation->QueryName());
        } else if (next->QueryItem() <= tag->QueryItem()) {
            // Only a list out of order gets here; its slot difference would wrap to thousands.
            DebugMessageF("Unable to determine number of frames in animation %s: next tag at slot %u, not after %u",
                          animation->QueryName(), unsigned(next->QueryItem()), unsigned(tag->QueryItem()));
        } else {
            frames = uint32_t(next->QueryItem() - tag->QueryItem());
        }
        // Only every other slot is a frame: slots 0 to 7 give 4 frames, at 0, 2, 4 and 6 with one
        // facing.
        if (options.everySecondSlot)
            frames /= 2;
        // Zero has to be replaced before the division below.
        if (options.facings == 0) {
            DebugMessageF("Animation %s has 0 facings; taking 1", animation->QueryName());
            options.facings = 1;
        }
        // Nodes are added for the first facing only; FacingSlot finds the slot for the others when
        // drawing. Eight frames in 2 facings give 4 nodes. An uneven split rounds down, and more
        // facings than frames leave the animation without nodes.
        const uint32_t perFacing = frames / options.facings;
        if (frames % options.facings) {
            ENGINE_ASSERT();
            DebugMessageF("Animation %s has %d frames of animation, which does not divide evenly into %d facings.",
                          animation->QueryName(), int(frames), int(options.facings));
        }
        const uint32_t step = options.everySecondSlot ? 2 : 1;
        const uint32_t which = options.secondary ? Model2DAnimation::kSecondaryList : 0;
        for (uint32_t i = 0; i < perFacing; ++i)
            if (animation->AddFrame(uint16_t(tag->QueryItem() + i * step), which) != ERRORSTATUS_OK)
                break;
        animation->SetFacings(options.facings);
        // Set for a single facing too, so the slots of all animations built here go through
        // FacingSlot.
        animation->SetFlags(Model2DAnimation::kHasFacings);
        animation->SetValues(options.value1, 0, 0);
        animation->SetFrameRate(frameRate);
        if (options.everySecondSlot)
            animation->SetFlags(Model2DAnimation::kEverySecondSlot);
    }
}

// Scans the files matching the mask and builds models from their tagged books. A sprite manager
// with a library attached is required.
void LoadAllModelsInDirectory(const char* mask, SpriteManager* spriteManager, Model2DManager* manager) {
    if (!mask || !spriteManager || !manager || !spriteManager->QueryLibrary()) {
        ENGINE_ASSERT();
        return;
    }
    DiskData disk(&Model2DPool());
    _FILESTATS* files = nullptr;
    if (disk.QueryStatList(mask, &files) != ERRORSTATUS_OK) {
        ENGINE_ASSERT();
        return;
    }
    // A successful query with a null list means that nothing matched, which is logged but is no
    // error, and there is nothing to release.
    if (!files) {
        DebugMessageF("LoadAllModelsInDirectory: No files matching mask %s.", mask);
        return;
    }
    for (const _FILESTATS* file = files; file; file = file->next) {
        // BuildModelsFromTags starts from the default frame rate on each call, so a rate set in
        // one book does not carry over to the next.
        const auto build = [manager](const BookTag* tags, const char* name) {
            BuildModelsFromTags(tags, name, manager);
        };
        // A file that cannot be listed is logged and the scan goes on with the rest.
        if (ForEachTaggedBook(spriteManager, file->path, build) != ERRORSTATUS_OK)
            DebugMessageF("LoadAllModelsInDirectory: cannot list the blocks of %s", file->path);
    }
    // Released only after the loop, which reads the paths and links of the list.
    disk.ReleaseStatList(&files);
}
