#pragma once
// For tests: the one galaxy made for a test and deleted after it, with its log kept in the
// test's own file, and map links whose answers a test sets.
#include <map>

#include "game/empire/galaxy.h"
#include "tests/support/scoped_log.h"

namespace testing_support {

class TestGalaxy {
public:
    TestGalaxy() { GalaxyInitialize(); }
    ~TestGalaxy() {
        GalaxyUninitialize();
        classGalaxy::SetMapLinks(nullptr);
    }
    TestGalaxy(const TestGalaxy&) = delete;
    TestGalaxy& operator=(const TestGalaxy&) = delete;

    classGalaxy& operator*() const { return *QueryGalaxy(); }
    classGalaxy* operator->() const { return QueryGalaxy(); }

private:
    ScopedLog log_;
};

// Ship strength and star answers by table.
class TestMapLinks : public GalaxyMapLinks {
public:
    TestMapLinks() { classGalaxy::SetMapLinks(this); }
    ~TestMapLinks() override { classGalaxy::SetMapLinks(nullptr); }
    TestMapLinks(const TestMapLinks&) = delete;
    TestMapLinks& operator=(const TestMapLinks&) = delete;

    int32_t CalcMilitaryStrength(int32_t civilization) override {
        auto found = strength.find(civilization);
        return found == strength.end() ? 0 : found->second;
    }
    int32_t CalcShipMaintenance(int32_t civilization) override {
        auto found = maintenance.find(civilization);
        return found == maintenance.end() ? 0 : found->second;
    }
    int32_t QueryStarOwner(const classStar* star) override { return star ? starOwner : -1; }
    int32_t StarHasDefenders(const classStar* star) override { return star ? starDefended : 0; }

    std::map<int32_t, int32_t> strength;
    std::map<int32_t, int32_t> maintenance;
    int32_t starOwner = -1;
    int32_t starDefended = 0;
};

} // namespace testing_support
