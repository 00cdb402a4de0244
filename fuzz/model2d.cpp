// Two-dimensional models from arbitrary bytes. The first byte chooses the path:
// - even: the rest is an "MDL2" block; a model read from it is written and read again, and the
//   second writing must equal the first byte for byte;
// - odd: the rest is a list of tags (slot, name length, name), kept in the order given, from
//   which the models of one book are built.
// Either way every animation is then played, looping, held and backwards, from several facings,
// and its slots asked for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/book_tag.h"
#include "engine/core/debug_log.h"
#include "engine/render/model2d.h"
#include "engine/render/model2d_instance.h"
#include "engine/render/model2d_manager.h"

namespace {

std::vector<uint8_t> Written(const Model2D& model) {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (model.ToBlock(&data, &size) != 0)
        std::abort();
    std::vector<uint8_t> bytes(data, data + size);
    Model2D::ReleaseBlock(&data);
    return bytes;
}

void Play(Model2DManager& manager) {
    for (Model2D* model = manager.QueryModels(); model; model = model->QueryNext()) {
        Model2DInstance* instance = manager.CreateInstanceOfModel(model);
        if (!instance)
            continue;
        for (Model2DAnimation* a = model->QueryAnimations(); a; a = a->QueryNext()) {
            for (uint32_t flags : {0u, 0x2u, 0x4u, 0xAu, 0x22u}) {
                instance->SetFacing(int32_t(flags * 37 % 360));
                instance->PlayAnimation(a, flags);
                for (float elapsed : {0.0f, 0.07f, 0.5f, 3.0f, 1e9f}) {
                    instance->UpdateAnimation(elapsed);
                    instance->QueryFrameSlot();
                    instance->QuerySpriteBook();
                }
            }
            instance->PlayAnimation(a->QueryName(), 0x100);
            instance->RefreshFacing(0x100);
            instance->SetFrame(a->QueryName(), 1);
            instance->GoToLastFrame();
            instance->Finish();
            instance->CountNumberedAnimations(a->QueryName());
        }
        manager.ReleaseInstance(instance);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        SetDebugLogPath("/dev/null");
        return true;
    }();
    (void)once;
    if (size < 1 || size > (1u << 16))
        return 0;
    Model2DManager manager(nullptr);
    if ((data[0] & 1) == 0) {
        Model2D* model = new Model2D;
        if (model->FromBlock(data + 1, uint32_t(size - 1)) != 0) {
            delete model;
            return 0;
        }
        const std::vector<uint8_t> first = Written(*model);
        Model2D again;
        if (again.FromBlock(first.data(), uint32_t(first.size())) != 0 || Written(again) != first)
            std::abort();
        manager.AddModels(model);
    } else {
        // At most 16 tags, so a list out of order cannot ask for millions of frames.
        BookTag* tags = nullptr;
        size_t at = 1;
        for (int count = 0; count < 16 && at + 3 <= size; ++count) {
            const uint16_t slot = uint16_t(data[at] | data[at + 1] << 8);
            const size_t length = data[at + 2] % 64;
            at += 3;
            const size_t take = length < size - at ? length : size - at;
            std::string name(reinterpret_cast<const char*>(data + at), take);
            at += take;
            BookTag* tag = new BookTag;
            tag->SetName(name.c_str());
            tag->SetItem(slot);
            tag->AddToList(&tags);
        }
        BuildModelsFromTags(tags, "FuzzBook", &manager);
        if (tags)
            tags->DeleteList();
        for (Model2D* model = manager.QueryModels(); model; model = model->QueryNext()) {
            const std::vector<uint8_t> block = Written(*model);
            Model2D read;
            if (read.FromBlock(block.data(), uint32_t(block.size())) != 0 || Written(read) != block)
                std::abort();
        }
    }
    Play(manager);
    return 0;
}
