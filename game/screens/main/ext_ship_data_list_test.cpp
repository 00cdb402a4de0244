// A starbase's module list in the extended ship data window, on the data set's own rules: a header
// row per ability the starbase has, the module rows an expanded header shows in module-id order,
// collapsing, and module rows for an ability without a header going to the end of the list.
#include "game/screens/main/ext_ship_data_list.h"

#include <map>
#include <string>
#include <vector>

#include "engine/windows/event_codes.h"
#include "game/map/starbase.h"
#include "game/rules/ship_type.h"
#include "game/rules/starbase_module_type.h"
#include "game/rules/type_database.h"
#include "game/screens/main/ext_ship_data_win.h"
#include "game/screens/main/map_screen_test_fixture.h"
#include "game/screens/widgets/ef_list_box.h"
#include "game/shell/ui_layer.h"

namespace {

using R = ExtShipDataListEntry;

class ExtShipDataListTest : public map_screen_test::SectorMapTest {
protected:
    void SetUp() override {
        SectorMapTest::SetUp();
        window_ = new ExtShipDataWin(&root_, &canvas_, &QueryUIGamePool(), QueryUISpriteManager(), &QueryFontManager(),
                                     nullptr);
    }
    void TearDown() override {
        delete window_;
        SectorMapTest::TearDown();
    }
    // An own starbase on an empty square that carries every module type of the abilities given.
    classStarship* Starbase(const std::vector<std::string>& abilities) {
        classShipType* constructor = nullptr;
        for (classShipType* type = galaxy_->QueryFirstShipType(); type && !constructor; type = type->QueryNext()) {
            uint32_t bits = 0;
            type->QueryAbilities(&bits);
            if ((bits & kShipStarbase) && !type->HasName("Starbase"))
                constructor = type;
        }
        if (!constructor) {
            ADD_FAILURE() << "no constructor type";
            return nullptr;
        }
        int32_t mx = 0, my = 0;
        EmptySquare(&mx, &my);
        classStarship* ship = game_->CreateShipObject(constructor->QueryModel());
        ship->CreateFromType(constructor, 0);
        ship->PlaceAtSquare(mx / 64, my / 64);
        game_->AddShip(ship);
        ship->SetActive(1);
        ship->BuildStarbase(nullptr);
        for (const classStarbaseModuleType* m = galaxy_->QueryTypes().QueryFirstStarbaseModule(); m; m = m->QueryNext())
            for (const std::string& ability : abilities)
                if (ability == m->QueryAbility())
                    ship->QueryStarbase()->AddModule(m);
        return ship;
    }
    // The data set's module ids of an ability, in id order.
    std::vector<int32_t> ModulesOf(const std::string& ability) {
        std::vector<int32_t> ids;
        for (int32_t id = 0; id < ExtShipDataList::kModuleIds; ++id)
            if (const classStarbaseModuleType* m = galaxy_->QueryTypes().FindStarbaseModule(id);
                m && ability == m->QueryAbility())
                ids.push_back(id);
        return ids;
    }
    // The rows as "Ability" for headers and the module id for module rows.
    std::vector<std::string> Rows(ExtShipDataList* list) {
        std::vector<std::string> rows;
        for (int32_t i = 0; i < list->QueryRowCount(); ++i) {
            const ExtShipDataListEntry* row = list->QueryRow(i);
            rows.push_back(row->QueryKind() == R::kHeader ? row->QueryAbility() : std::to_string(row->QueryModule()));
        }
        return rows;
    }
    ExtShipDataWin* window_ = nullptr;
};

TEST_F(ExtShipDataListTest, AStarbaseListsItsAbilitiesAndAnExpandedOneShowsItsModulesUnderIt) {
    ASSERT_GE(ModulesOf("Trade").size(), 2u) << "the rules give several trade modules";
    ASSERT_FALSE(ModulesOf("StarbaseDefense").empty());
    classStarship* base = Starbase({"Trade", "StarbaseDefense"});
    ASSERT_NE(base, nullptr);
    window_->Open(base);
    ExtShipDataList* list = window_->QueryModuleList();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->QueryHidden());
    EXPECT_TRUE(window_->QueryControl(ExtShipDataWin::kDescriptionKey)->QueryHidden());
    const std::vector<std::string> headers = {"StarbaseDefense", "Trade"};
    EXPECT_EQ(Rows(list), headers) << "defence comes before trade, and only what the starbase has";
    const std::string total = std::to_string(base->QueryStarbase()->SumAbility("Trade"));
    EXPECT_NE(list->QueryRow(1)->QueryDescriptionText().find(total), std::string::npos)
        << list->QueryRow(1)->QueryDescriptionText();

    list->SetExpanded("Trade", 1);
    std::vector<std::string> expanded = headers;
    for (int32_t id : ModulesOf("Trade"))
        expanded.push_back(std::to_string(id));
    EXPECT_EQ(Rows(list), expanded);
    const classStarbaseModuleType* first = galaxy_->QueryTypes().FindStarbaseModule(ModulesOf("Trade").front());
    EXPECT_EQ(list->QueryRow(2)->QueryTitle(), first->QueryName());

    // Expanding the first header puts its rows between the two headers; collapsing takes only them.
    list->SetExpanded("StarbaseDefense", 1);
    EXPECT_EQ(Rows(list)[1], std::to_string(ModulesOf("StarbaseDefense").front()));
    list->SetExpanded("StarbaseDefense", 0);
    EXPECT_EQ(Rows(list), expanded);
    list->SetExpanded("Trade", 0);
    EXPECT_EQ(Rows(list), headers);

    // The header's open button, pressed, expands it.
    MWin* open = list->QueryRow(1)->QueryControl(R::kKeyRolledUp);
    ASSERT_NE(open, nullptr);
    list->QueryRow(1)->SendMessage(MakeMessage(kEventActivated, open->QueryID()), 0, 0);
    EXPECT_EQ(Rows(list), expanded);

    // Shown again, every ability starts collapsed.
    window_->Open(base);
    EXPECT_EQ(Rows(window_->QueryModuleList()), headers);
}

TEST_F(ExtShipDataListTest, ModuleRowsOfAnAbilityWithoutAHeaderGoToTheEnd) {
    classStarship* base = Starbase({"Trade", "StarbaseDefense"});
    ASSERT_NE(base, nullptr);
    window_->Open(base);
    ExtShipDataList* list = window_->QueryModuleList();
    ASSERT_NE(list, nullptr);
    list->RemoveModuleRows("Trade");
    // A list that has lost its "Trade" header still takes the rows, after the last row.
    list->QueryList()->RemoveEntryAt(1);
    list->InsertModuleRows("Trade");
    std::vector<std::string> rows = {"StarbaseDefense"};
    for (int32_t id : ModulesOf("Trade"))
        rows.push_back(std::to_string(id));
    EXPECT_EQ(Rows(list), rows);
    // Names without an ability code change nothing.
    list->SetExpanded("NoSuchAbility", 1);
    EXPECT_EQ(Rows(list), rows);
}

TEST_F(ExtShipDataListTest, AShipWithoutModulesShowsItsDescriptionInstead) {
    for (classStarship* ship = game_->QueryFirstShip(); ship; ship = ship->QueryNext())
        if (ship->QueryOwner() == 0 && !ship->QueryStarbase() && !IsTradeShip(ship)) {
            window_->Open(ship);
            EXPECT_TRUE(window_->QueryModuleList()->QueryHidden());
            EXPECT_FALSE(window_->QueryControl(ExtShipDataWin::kDescriptionKey)->QueryHidden());
            return;
        }
    FAIL() << "no own ship";
}

} // namespace
