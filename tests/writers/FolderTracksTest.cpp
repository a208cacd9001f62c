/*
 * Checks the functions that place, move and remove tracks in REAPER's flat track list, where
 * nesting exists only as a folder depth change stored on the tracks. The tests build a small
 * project in a simulator, call a function, then compare track order, depths, nesting or the logged
 * API calls. State carries over between the calls of one test, so many expected values hold only
 * after the calls above them. The timecode tests also store JSON records that link a timecode id
 * to its folder track by GUID.
 */
#include "writers/FolderTracks.h"

#include "model/LegacySchema.h"
#include "support/ProjectImage.h"
#include "support/SimFixture.h"

#include <set>

namespace tvrn::detail
{
namespace
{
class FolderTracksTest : public testing::SimFixture
{
protected:
    // Track names in project order.
    std::string order()
    {
        std::string names;
        auto& p = build.project();
        for (int i = 0; i < p.trackCount(); ++i)
            names += (names.empty() ? "" : " ") + p.track(i)->name();
        return names;
    }
    // Gives the raw depth changes, not absolute levels: 1 opens a folder, -1 closes one after this
    // track, and -2 closes two. "1 0 -1" is therefore a folder with two children. The value is
    // dereferenced unchecked, so every track must have one.
    std::string depths()
    {
        std::string text;
        auto& p = build.project();
        for (int i = 0; i < p.trackCount(); ++i)
            text += (text.empty() ? "" : " ") +
                    std::to_string(static_cast<int>(*p.track(i)->value("I_FOLDERDEPTH")));
        return text;
    }
    // The log grows over the whole test, so a later comparison also sees the reorders of earlier
    // calls. The two numbers in an entry are the index to insert before and REAPER's folder mode.
    std::vector<std::string> reorders() { return sim.calls().texts("ReorderSelectedTracks"); }
};
} // namespace

TEST_F(FolderTracksTest, TimecodeFoldersStayInAscendingOrder)
{
    auto* f1 = build.track("F1", 1);
    build.track("a", -1);
    auto* f3 = build.track("F3", 1);
    build.track("b");
    build.track("c", -1);
    build.track("x");
    // The number beside each GUID is the sort key that a new folder is compared with. Track x, at
    // index 5, lies after both folders and must not be counted as part of F3.
    const std::map<std::string, double> folders{{f1->guid(), 1}, {f3->guid(), 3}};

    // Key 2 sorts before F3, so the result is F3's own index, 2. Key 5 sorts after both, so the
    // result is the index past F3's last child c, 4 + 1 = 5.
    EXPECT_EQ(timecodeFolderInsertIndex(api, nullptr, 2, folders), 2);
    EXPECT_EQ(timecodeFolderInsertIndex(api, nullptr, 5, folders), 5);
    EXPECT_EQ(timecodeFolderInsertIndex(api, nullptr, 0, folders), 0);
    // An equal key goes after the existing folder and its children, so folders with the same key
    // keep their order of creation.
    EXPECT_EQ(timecodeFolderInsertIndex(api, nullptr, 3, folders), 5);
    EXPECT_EQ(timecodeFolderInsertIndex(api, nullptr, 2, {}), 0);
}

TEST_F(FolderTracksTest, NestedFoldersAreNotTopLevel)
{
    auto* outer = build.track("Outer", 1);
    auto* inner = build.track("Inner", 1);
    build.track("a", -2);
    // Inner has the larger key 9 and would come after 5, but it is nested and is skipped. Only
    // Outer counts, and its content ends with a at index 2, which gives 3.
    EXPECT_EQ(timecodeFolderInsertIndex(api, nullptr, 5, {{outer->guid(), 1}, {inner->guid(), 9}}), 3);
    // With no top-level folder left to compare with, the result is 0, the same as for an empty
    // map.
    EXPECT_EQ(timecodeFolderInsertIndex(api, nullptr, 5, {{inner->guid(), 9}}), 0);
}

TEST_F(FolderTracksTest, EmptyFolderTrackInsertion)
{
    build.track("a", 1);
    build.track("b", -1);
    // The new track goes between a folder and its last child with depth 0, so the folder around it
    // still closes at b.
    auto* made = insertEmptyFolderTrack(api, nullptr, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(build.project().indexOf(sim.track(made)), 1);
    EXPECT_EQ(depths(), "1 0 -1");

    // When the depth can't be written, the call returns null and the count stays at 3, so no
    // half-made track is left in the project.
    sim.refuse("SetMediaTrackInfo_Value", "I_FOLDERDEPTH", sim::RefuseMode::once);
    EXPECT_EQ(insertEmptyFolderTrack(api, nullptr, 0), nullptr);
    EXPECT_EQ(build.project().trackCount(), 3);
}

TEST_F(FolderTracksTest, ParentFolders)
{
    auto* f = build.track("F", 1);
    auto* a = build.track("a");
    auto* s = build.track("S", 1);
    // b closes both S and F, yet its own parent is still S, because a negative depth takes effect
    // after the track that carries it.
    auto* b = build.track("b", -2);
    // The -3 closes more folders than are open. The level must stop at zero instead of going
    // negative, so c and the track after it both have an empty parent.
    auto* c = build.track("c", -3);
    auto* d = build.track("d");
    const auto parents = parentFolderGuids(api, nullptr);
    EXPECT_EQ(parents.at(f->guid()), "");
    EXPECT_EQ(parents.at(a->guid()), f->guid());
    EXPECT_EQ(parents.at(s->guid()), f->guid());
    EXPECT_EQ(parents.at(b->guid()), s->guid());
    EXPECT_EQ(parents.at(c->guid()), "");
    EXPECT_EQ(parents.at(d->guid()), "");
}

TEST_F(FolderTracksTest, ReparentingAsksReaperForTheRightPlace)
{
    auto* folder = build.track("F", 1);
    build.track("a");
    build.track("b", -1);
    auto* empty = build.track("E");
    auto* x = build.track("x");

    // Each call starts from the layout left by the one before. F's last child b is at 2, so x goes
    // before 3 with mode 2, which extends the folder that ends there.
    EXPECT_TRUE(reparentAsLastChildOfFolder(api, nullptr, x->handle(), folder->handle()));
    // E is now at index 4, since x moved in front of it. An empty folder has no last child to
    // extend, so mode 1 makes the track before index 5, E itself, the parent.
    EXPECT_TRUE(reparentAsLastChildOfFolder(api, nullptr, x->handle(), empty->handle()));
    EXPECT_TRUE(reparentAsFirstChildOfFolder(api, x->handle(), folder->handle()));
    EXPECT_TRUE(moveTrackToTopLevel(api, x->handle()));
    EXPECT_EQ(reorders(),
              (std::vector<std::string>{"ReorderSelectedTracks(3, 2)", "ReorderSelectedTracks(5, 1)",
                                        "ReorderSelectedTracks(1, 1)", "ReorderSelectedTracks(0, 0)"}));
    EXPECT_EQ(order(), "x F a b E");
    // REAPER's reorder call acts on the selected tracks, so the moved track has to be selected and
    // others must not be, or they would move along.
    EXPECT_TRUE(x->isSelected());
    EXPECT_FALSE(empty->isSelected());

    sim.refuse("ReorderSelectedTracks", {}, sim::RefuseMode::once);
    EXPECT_FALSE(reparentAsFirstChildOfFolder(api, x->handle(), folder->handle()));
}

TEST_F(FolderTracksTest, DepthCompensationKeepsTheNestingOfTheRest)
{
    auto* parent = build.track("P", 1);
    auto* child = build.track("c", -1);
    build.track("after");
    auto* last = build.track("last", -1);

    // P's 1 and c's -1 cancel out, so removing both leaves the other depths untouched. The call
    // only adjusts depths and deletes nothing, which is why four values are still listed.
    compensateFolderDepthForRemoval(api, nullptr, {parent->guid(), child->guid()});
    EXPECT_EQ(depths(), "1 -1 0 -1");
    // Without P there is no folder for c to close, so its -1 becomes 0.
    compensateFolderDepthForRemoval(api, nullptr, {parent->guid()});
    EXPECT_EQ(depths(), "1 0 0 -1");
    // No track follows last, so there is no later level to protect and its -1 isn't passed on to
    // the track before it.
    compensateFolderDepthForRemoval(api, nullptr, {last->guid()});
    EXPECT_EQ(depths(), "1 0 0 -1");

    // Clearing the log drops the calls made so far, so the check below proves that an empty set
    // doesn't touch the API at all.
    sim.calls().clear();
    compensateFolderDepthForRemoval(api, nullptr, {});
    EXPECT_TRUE(sim.calls().all().empty());
}

TEST(FolderTrackRemoval, KeepsEveryOtherTrackAtItsPlaceInTheNesting)
{
    // A removed track's closing depth passes to the track before it: without x, S gets 1 - 2 = -1.
    // If a folder loses its only child, 1 - 1 = 0 makes it a plain track, so it can't swallow the
    // tracks behind it. Each case must remove at least one track, because the failure message
    // reads the first removed name.
    struct Case
    {
        std::vector<std::pair<std::string, double>> tracks;
        std::set<std::string> removed;
        std::string depths;
    };
    // Names and depths before, the names removed, the depths of the rest after.
    const std::vector<Case> cases{
        {{{"F", 1}, {"a", 0}, {"last", -1}, {"after", 0}}, {"last"}, "1 -1 0"},
        {{{"F", 1}, {"only", -1}, {"after", 0}}, {"only"}, "0 0"},
        {{{"F", 1}, {"a", 0}, {"b", -1}, {"after", 0}}, {"F"}, "0 0 0"},
        {{{"F", 1}, {"S", 1}, {"x", -2}, {"after", 0}}, {"S"}, "1 -1 0"},
        {{{"F", 1}, {"S", 1}, {"x", -2}, {"after", 0}}, {"x"}, "1 -1 0"},
        {{{"F", 1}, {"a", 0}, {"b", -1}}, {"b"}, "1 0"},
    };
    for (const auto& check : cases)
    {
        // A new simulator per case keeps depths changed by one case out of the next.
        sim::SimReaper fresh;
        const ReaperApi freshApi(fresh.pluginInfo());
        testing::ProjectBuilder tracks(fresh);
        std::set<std::string> removed;
        for (const auto& [name, depth] : check.tracks)
        {
            auto* made = tracks.track(name, depth);
            if (check.removed.count(name) != 0)
                removed.insert(made->guid());
        }
        compensateFolderDepthForRemoval(freshApi, nullptr, removed);
        // The removed tracks are still in the project, so they are skipped here to get the depths
        // that would remain after deletion.
        std::string after;
        for (int i = 0; i < tracks.project().trackCount(); ++i)
            if (removed.count(tracks.project().track(i)->guid()) == 0)
                after += (after.empty() ? "" : " ") +
                         std::to_string(static_cast<int>(*tracks.project().track(i)->value("I_FOLDERDEPTH")));
        EXPECT_EQ(after, check.depths) << *check.removed.begin();
    }
}

TEST_F(FolderTracksTest, TheLastTrackOfAFolderMovesIntoAnotherLeavingBothWhole)
{
    build.track("TC", 1);
    build.track("a");
    auto* last = build.track("last", -1);
    auto* other = build.track("Other", 1);
    build.track("b", -1);
    build.track("after");
    build.record(legacy::timecodesSection, "{T}",
                 R"({"name": "Other", "folderTrackGUID": ")" + other->guid() + "\"}");
    // The track lands as first child of Other. Since last carried the -1 that closed TC, that
    // close has to pass to a, or Other would end up inside TC.
    EXPECT_TRUE(moveTrackIntoTimecodeFolder(api, nullptr, last->handle(), "{T}"));
    EXPECT_EQ(testing::trackNesting(build.project()), "TC { a } Other { last b } after");
}

TEST_F(FolderTracksTest, AFolderMovesToTheTopWithItsTracksAndATrackIntoAFolderLeavingItsOwnWhole)
{
    build.track("O", 1);
    auto* folder = build.track("F", 1);
    build.track("a", -1);
    auto* x = build.track("x", -1);
    build.track("z");
    // The refusal applies to one call only, so the same move succeeds when repeated below.
    sim.refuse("ReorderSelectedTracks", {}, sim::RefuseMode::once);
    EXPECT_FALSE(moveFolderToTopLevel(api, nullptr, folder->handle()));
    EXPECT_EQ(testing::trackNesting(build.project()), "O { F { a } x } z")
        << "a refused move changes nothing";

    EXPECT_TRUE(moveFolderToTopLevel(api, nullptr, folder->handle()));
    EXPECT_EQ(testing::trackNesting(build.project()), "F { a } O { x } z");
    // Both folders change: x takes over the close of F from a, and O, having lost its only child,
    // becomes a plain track instead of enclosing z.
    EXPECT_TRUE(moveIntoFolderAsLastChild(api, nullptr, x->handle(), folder->handle()));
    EXPECT_EQ(testing::trackNesting(build.project()), "F { a x } O z");
}

TEST_F(FolderTracksTest, TracksMoveIntoTheirTimecodesFolder)
{
    auto* folder = build.track("TC", 1);
    auto* direct = build.track("direct");
    build.track("Sub", 1);
    auto* nested = build.track("nested", -2);
    auto* outside = build.track("outside");
    build.record(legacy::timecodesSection, "{T}",
                 R"({"name": "Show", "folderTrackGUID": ")" + folder->guid() + "\"}");
    // This record shares its name with {T} but has no folder GUID. The move into it must fail, so
    // the folder isn't looked up by name.
    build.record(legacy::timecodesSection, "{NOFOLDER}", R"({"name": "Show"})");
    build.record(legacy::timecodesSection, "{GONE}",
                 R"({"folderTrackGUID": "{00000000-0000-0000-0000-000000000000}"})");

    EXPECT_FALSE(moveTrackIntoTimecodeFolder(api, nullptr, outside->handle(), ""));
    EXPECT_FALSE(moveTrackIntoTimecodeFolder(api, nullptr, nullptr, "{T}"));
    EXPECT_FALSE(moveTrackIntoTimecodeFolder(api, nullptr, outside->handle(), "{missing}"));
    EXPECT_FALSE(moveTrackIntoTimecodeFolder(api, nullptr, outside->handle(), "{NOFOLDER}"));
    EXPECT_FALSE(moveTrackIntoTimecodeFolder(api, nullptr, outside->handle(), "{GONE}"));
    // A direct child is already in place, which counts as success without a reorder. The empty log
    // also shows that the failed calls above stopped before moving anything.
    EXPECT_TRUE(moveTrackIntoTimecodeFolder(api, nullptr, direct->handle(), "{T}"));
    EXPECT_TRUE(reorders().empty());

    // Being somewhere below the folder isn't enough: nested sits in Sub, so it is moved to index
    // 1, right behind TC, as a direct child.
    EXPECT_TRUE(moveTrackIntoTimecodeFolder(api, nullptr, nested->handle(), "{T}"));
    EXPECT_EQ(reorders(), std::vector<std::string>{"ReorderSelectedTracks(1, 1)"});
    EXPECT_EQ(order(), "TC nested direct Sub outside");
    EXPECT_TRUE(nested->isSelected());
}
} // namespace tvrn::detail
