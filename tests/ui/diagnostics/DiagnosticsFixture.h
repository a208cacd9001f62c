#pragma once
// The Diagnostics window's panel headless over the simulated REAPER: its ticks run by hand, the
// clipboard and the file choosers stand-ins, its rows found by their labels.

#include "support/ScriptedFileChoosers.h"
#include "support/SimFixture.h"
#include "support/UserEdits.h"
#include "ui/Theme.h"
#include "ui/diagnostics/MainPanel.h"

#include <functional>
#include <memory>

namespace tvrn::ui
{
class HeldClipboard : public Clipboard
{
public:
    juce::String text() const override { return held; }
    void copy(const juce::String& text) override { held = text; }

    juce::String held;
};

// A folder of its own for the test's files, removed with everything in it.
class TestFolder
{
public:
    TestFolder() { folder.createDirectory(); }
    ~TestFolder() { folder.deleteRecursively(); }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    juce::File file(const juce::String& name) const { return folder.getChildFile(name); }

private:
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getChildFile("tvrn-diagnostics-" + juce::Uuid().toString());
};

class DiagnosticsFixture : public testing::SimFixture
{
protected:
    // What the builder made, repaired as the first ticks would, so that ticks start from a quiet project.
    void settle()
    {
        writer.reconciler.reconcileObjectStateCopies();
        writer.reconciler.reconcileDeletedObjects(nullptr);
        writer.reconciler.migrateTimecodeFolders(nullptr);
    }

    void open()
    {
        panel = std::make_unique<MainPanel>(reader, writer, MainPanel::Seams{clipboard, choosers});
        panel->setSize(820, 728);
    }

    void tick(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            panel->timerCallback();
    }

    juce::String status() const { return panel->statusLabel().getText(); }
    juce::Colour statusColour() const { return panel->statusLabel().findColour(juce::Label::textColourId); }

    // The first row of the tree whose label starts with the text; fails the test when there is none.
    SnapshotTreeItem* row(const juce::String& labelStart)
    {
        if (auto* found = find(panel->snapshotTree().getRootItem(), [&](const SnapshotTreeItem& item)
                               { return item.label().startsWith(labelStart); }))
            return found;
        ADD_FAILURE() << "no row " << labelStart;
        return nullptr;
    }

    void select(const juce::String& labelStart, bool only = true)
    {
        if (auto* found = row(labelStart))
            found->setSelected(true, only);
    }

    // The sequence row of that name, whatever its number.
    void selectSequence(const std::string& name, bool only = true)
    {
        if (auto* found = find(panel->snapshotTree().getRootItem(),
                               [&](const SnapshotTreeItem& item) { return item.sequenceName() == name; }))
            found->setSelected(true, only);
        else
            ADD_FAILURE() << "no sequence " << name;
    }

    ProjectReader reader{api};
    ProjectWriter writer{api};
    testing::UserEdits user{sim};
    std::shared_ptr<HeldClipboard> clipboard = std::make_shared<HeldClipboard>();
    std::shared_ptr<testing::ScriptedFileChoosers> choosers =
        std::make_shared<testing::ScriptedFileChoosers>();
    std::unique_ptr<MainPanel> panel;

private:
    static SnapshotTreeItem* find(juce::TreeViewItem* item,
                                  const std::function<bool(const SnapshotTreeItem&)>& wanted)
    {
        if (item == nullptr)
            return nullptr;
        auto* own = dynamic_cast<SnapshotTreeItem*>(item);
        if (own != nullptr && wanted(*own))
            return own;
        for (int i = 0; i < item->getNumSubItems(); ++i)
            if (auto* found = find(item->getSubItem(i), wanted))
                return found;
        return nullptr;
    }
};

// "|" stands for the separator " · " of the rows' labels.
inline juce::String dotted(const char* text)
{
    return juce::String(text).replace("|", juce::String::fromUTF8(" \xc2\xb7 "));
}
} // namespace tvrn::ui
