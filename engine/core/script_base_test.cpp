/*
 * Exercises labels, script instances and their stored forms without script files on disk: a small
 * manager builds the script "Fleet" in code and is installed program-wide for the length of a
 * test. Scripts are started through the manager, natives run through RunLabel, and results are
 * read back from instance memory, use counts and captured log text. The tests that install the
 * manager delete their instances and then set the program-wide manager back to null, so the next
 * test does not find a dead one.
 */
#include "engine/core/script_base.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/mem_manager.h"
#include "tests/support/scoped_log.h"

namespace {

using testing_support::ScopedLog;

TEST(ScriptLabel, BackpatchReportsEveryMissingLabel) {
    ScopedLog log;
    ScriptLabel* labels = nullptr;
    ScriptLabel::Add(&labels, "Start", 0x11223344, 0);
    ScriptLabel::Add(&labels, "Loop", 8, ScriptLabel::kTemporary);
    ClearLabelReferences();
    AddLabelReference("Start", 0, 0);
    AddLabelReference("Gone", 4, 0);
    AddLabelReference("Loop", 8, 0);
    AddLabelReference("Missing", 12, 0);
    AddLabelReference("Start", 14, 0); // would write past the 16-byte code
    std::vector<uint8_t> code(16, 0);
    EXPECT_EQ(ScriptLabel::Backpatch(labels, QueryLabelReferences(), code.data(), uint32_t(code.size())),
              ERRORSTATUS_FAILED);
    // The offset 0x11223344 is stored low byte first, which puts 0x44 at byte 0 and 0x11 at byte
    // 3.
    EXPECT_EQ(code[0], 0x44);
    EXPECT_EQ(code[3], 0x11);
    EXPECT_EQ(code[8], 8);
    EXPECT_TRUE(log.Contains("Parse Error: cannot find label Gone in backpatching"));
    EXPECT_TRUE(log.Contains("Parse Error: cannot find label Missing in backpatching"));
    EXPECT_TRUE(log.Contains("reference to label Start lies outside the code"));
    ClearLabelReferences();

    uint32_t offset = 0;
    EXPECT_EQ(ScriptLabel::FindOffset(labels, "Loop", &offset), ERRORSTATUS_OK);
    ScriptLabel::RemoveTemporary(&labels);
    EXPECT_EQ(ScriptLabel::FindOffset(labels, "Loop", &offset), ERRORSTATUS_FAILED);
    EXPECT_EQ(ScriptLabel::FindOffset(labels, "Start", &offset), ERRORSTATUS_OK);
    labels->DeleteList();
}

// A manager whose scripts are made in memory.
class TestManager : public ScriptManagerBase {
public:
    // FindScript comes here when no loaded script has the name. Any name but Fleet goes on to the
    // base version, which nulls the result and fails.
    ERRORSTATUS LoadScript(const char* name, ScriptInstanceBase** script) override {
        if (std::strcmp(name, "Fleet") != 0)
            return ScriptManagerBase::LoadScript(name, script);
        auto* made = new ScriptInstanceBase;
        made->SetName(name);
        // The last four bytes double as the entry value, read low byte first: 0x12345678.
        const uint8_t code[8] = {1, 2, 3, 4, 0x78, 0x56, 0x34, 0x12};
        made->SetCode(code, sizeof(code));
        made->AddLabel("Body", 0, 0);
        made->AddLabel("Store", 5, ScriptLabel::NativeFlags(2)); // GSSetMemValue
        // The script joins the manager's list here; FindScript checks for that before adding, so
        // it is not linked twice.
        AddScript(made);
        *script = made;
        return ERRORSTATUS_OK;
    }
};

TEST(ScriptInstance, NativesStayInsideTheirMemory) {
    ScopedLog log;
    TestManager manager;
    ScriptSetManager(&manager);
    ScriptInstanceBase* list = nullptr;
    ScriptInstanceBase* first = nullptr;
    ScriptInstanceBase* second = nullptr;
    // run is 1, but Fleet has no Initialize label; Start asks for a quiet miss, so the start still
    // succeeds.
    ASSERT_EQ(manager.StartScript("Fleet", 0, &list, &first, 1, 0), ERRORSTATUS_OK);
    ASSERT_EQ(manager.StartScriptAppend("Fleet", 0, &list, &second, 0, 0), ERRORSTATUS_OK);
    EXPECT_EQ(first->QueryInstanceNumber(), 1u);
    EXPECT_EQ(second->QueryInstanceNumber(), 2u);
    // Both instances are clones of one loaded script, and each clone counts as a use.
    EXPECT_EQ(manager.QueryScripts()->QueryUseCount(), 2u);
    ScriptInstanceBase* none = nullptr;
    EXPECT_EQ(manager.StartScript("Nothing", 0, &list, &none, 0, 0), ERRORSTATUS_FAILED);
    EXPECT_TRUE(log.Contains("Unable to find script Nothing"));

    ASSERT_EQ(first->ResizeMemory(16), ERRORSTATUS_OK);
    const int32_t inside[] = {4, 77};
    // A four-byte value at 13 would end at 17, past the 16 bytes, so this write must change
    // nothing.
    const int32_t outside[] = {13, 99};
    first->RunLabel(0, "Store", ScriptInstanceBase::kOnlyThis, list, inside, 2, 0, 0);
    first->RunLabel(0, "Store", ScriptInstanceBase::kOnlyThis, list, outside, 2, 0, 0);
    int32_t value = 0;
    ASSERT_TRUE(first->ReadMemoryValue(4, &value));
    EXPECT_EQ(value, 77);
    EXPECT_FALSE(first->ReadMemoryValue(13, &value));

    // Text natives by name, with texts as offsets into the memory.
    ASSERT_EQ(first->ResizeMemory(24), ERRORSTATUS_OK);
    std::memcpy(first->QueryMemoryText(0, nullptr), "Hull\0", 5);
    const int32_t append[] = {0, 12345678};
    // Hull and two numbers fill 4 + 8 + 8 = 20 bytes. The third number gets 3 digits, because the
    // 24th byte holds the NUL, and the fourth finds no room.
    for (int i = 0; i < 4; ++i)
        first->RunLabel(0, "GSAppendNumber", ScriptInstanceBase::kNativeFirst, list, append, 2, 0, 0);
    const uint8_t* memory = first->QueryMemory();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(memory)), "Hull1234567812345678123") << "cut to the memory";
    const int32_t tooFew[] = {0};
    first->RunLabel(0, "GSAppendNumber", ScriptInstanceBase::kNativeFirst, list, tooFew, 1, 0, 0);
    EXPECT_TRUE(log.Contains("Native function GSAppendNumber called with 1 of its 2 arguments"));

    EXPECT_EQ(first->RunLabel(0, "Nowhere", 0, list, nullptr, 0, 0, 0), 1);
    EXPECT_TRUE(log.Contains("Unable to find Nowhere label in any of the scripts! (2)"));
    // The label is found, but the base ParseCompiled gives 0, which RunLabel turns into 1.
    EXPECT_EQ(first->RunLabel(0, "Body", 0, list, nullptr, 0, 0, 0), 1) << "the base cannot run compiled code";

    second->RemoveFromList(&list);
    delete second;
    EXPECT_EQ(manager.QueryScripts()->QueryUseCount(), 1u);
    first->RemoveFromList(&list);
    delete first;
    EXPECT_EQ(manager.QueryScripts(), nullptr) << "the last instance released the script";
    ScriptSetManager(nullptr);
}

TEST(ScriptInstance, BlocksRoundTripAndRefuseDamage) {
    ScopedLog log;
    TestManager manager;
    ScriptSetManager(&manager);
    ScriptInstanceBase* list = nullptr;
    ScriptInstanceBase* instance = nullptr;
    ASSERT_EQ(manager.StartScript("Fleet", 0, &list, &instance, 0, 0), ERRORSTATUS_OK);
    ScriptInstanceBase* script = manager.QueryScripts();
    uint8_t* block = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(script->ScriptToBlock(&block, &size), ERRORSTATUS_OK);
    const std::vector<uint8_t> good(block, block + size);
    ScriptPool().Free(&block);

    ScriptInstanceBase prototype;
    ScriptInstanceBase* loaded = nullptr;
    uint32_t used = 0;
    ASSERT_EQ(prototype.ScriptFromBlock(good.data(), uint32_t(good.size()), &loaded, &used), ERRORSTATUS_OK);
    EXPECT_EQ(used, good.size());
    EXPECT_STREQ(loaded->QueryName(), "Fleet");
    EXPECT_EQ(loaded->QueryCodeSize(), 8u);
    EXPECT_EQ(loaded->ReadEntryValue(), 0x12345678u);
    uint32_t offset = 0;
    EXPECT_EQ(ScriptLabel::FindOffset(loaded->QueryLabels(), "Store", &offset), ERRORSTATUS_OK);
    loaded->DeleteList();

    // The "Store" label is the second; its offset field is a native table index.
    const size_t storeOffset = 8 + 20 + 2 + 48 + 40 + 4;
    // Each case either overwrites one byte at `at` or cuts `cut` bytes off the end. For example,
    // 0xFF at byte 28 makes the label count 255, and 255 records of 48 bytes are far more than the
    // block holds.
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
        size_t cut;
    } cases[] = {
        {"native index beyond the table", storeOffset, 200, 0},
        {"native of another argument count", storeOffset, 0, 0}, // GSStopLabelSearch takes none
        {"label count beyond the block", 28, 0xFF, 0},
        {"code size beyond the block", 8 + 20 + 2 + 96, 0xFF, 0},
        {"cut tail", 0, 0, 3},
        {"wrong tag", 0, 'X', 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        // Cutting 3 bytes leaves one byte of the instance number, the last field.
        if (c.cut)
            bad.resize(bad.size() - c.cut);
        else
            bad[c.at] = c.value;
        ScriptInstanceBase* none = nullptr;
        EXPECT_EQ(prototype.ScriptFromBlock(bad.data(), uint32_t(bad.size()), &none, nullptr), ERRORSTATUS_FAILED)
            << c.what;
        EXPECT_EQ(none, nullptr) << c.what;
    }

    // Instances and lists of them.
    ASSERT_EQ(instance->ResizeMemory(8), ERRORSTATUS_OK);
    instance->WriteMemoryValue(0, 4242);
    ASSERT_EQ(prototype.ListToBlock(list, &block, &size), ERRORSTATUS_OK);
    const std::vector<uint8_t> listBlock(block, block + size);
    ScriptPool().Free(&block);
    ScriptInstanceBase* restored = nullptr;
    // Loading looks the script up by name through the installed manager, so Fleet must be
    // available there.
    ASSERT_EQ(prototype.ListFromBlock(listBlock.data(), uint32_t(listBlock.size()), &restored, &used), ERRORSTATUS_OK);
    ASSERT_NE(restored, nullptr);
    int32_t value = 0;
    ASSERT_TRUE(restored->ReadMemoryValue(0, &value));
    EXPECT_EQ(value, 4242);
    // The memory is the last field: its size still says 8, but only 6 bytes are left.
    std::vector<uint8_t> cut(listBlock.begin(), listBlock.end() - 2);
    ScriptInstanceBase* broken = nullptr;
    EXPECT_EQ(prototype.ListFromBlock(cut.data(), uint32_t(cut.size()), &broken, &used), ERRORSTATUS_FAILED);
    EXPECT_EQ(broken, nullptr);
    EXPECT_TRUE(log.Contains("Error reading ScriptInstanceBase list from block"));

    // Instances go before the manager, because their destructors release the script that the
    // manager would delete.
    restored->DeleteList();
    list->DeleteList();
    ScriptSetManager(nullptr);
}

} // namespace
