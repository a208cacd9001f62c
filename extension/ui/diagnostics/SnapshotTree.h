#pragma once
// The Diagnostics window's "Browser" tab: one project snapshot as groups of timecodes, sequences with
// their cues, and grandMA3 tombstones, with the rows the user selected for the window's buttons.
// Message thread only.

#include "model/ProjectSnapshot.h"
#include "ui/diagnostics/SnapshotTreeItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace tvrn::ui
{
class SnapshotTree : public juce::TreeView
{
public:
    SnapshotTree();
    ~SnapshotTree() override;

    // The whole tree again, from nothing: selection and openness start afresh.
    void rebuild(const ProjectSnapshot& snapshot);

    // The first selected row in tree order, or null.
    const SnapshotTreeItem* selectedRow() const;
    // The selected sequence rows among the groups' own rows, in tree order.
    std::vector<const SnapshotTreeItem*> selectedSequenceRows() const;
    std::vector<std::string> selectedSequenceGuids() const;

private:
    std::unique_ptr<SnapshotTreeItem> root;
};
} // namespace tvrn::ui
