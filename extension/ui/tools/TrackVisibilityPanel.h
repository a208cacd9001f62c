#pragma once
// The Track Visibility window's content, made each time the window opens: the project's tracks as a
// tree with a check box per row that shows or hides the track with everything below it in REAPER's
// track panel. The tracks hidden here are stored with the project. It polls the project every 500 ms
// and rebuilds only what changed. Message thread only.

#include "host/ReaperApi.h"
#include "model/ProjectCache.h"
#include "model/ProjectReader.h"
#include "model/TrackTree.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tvrn::ui
{
class TrackVisibilityPanel;

// One row: a track and the rows of its children.
class TrackVisibilityItem : public juce::TreeViewItem
{
public:
    TrackVisibilityItem(TrackVisibilityPanel& panel, const TrackNode& node);

    bool mightContainSubItems() override { return !node.children.empty(); }
    juce::String getUniqueName() const override { return node.guid; }
    void itemOpennessChanged(bool isNowOpen) override;
    int getItemHeight() const override { return 24; }
    bool canBeSelected() const override { return false; }
    void paintItem(juce::Graphics& g, int width, int height) override;
    void itemClicked(const juce::MouseEvent& event) override;

    // The same rows with new names, details and visibility.
    void update(const TrackNode& replacement);
    const TrackNode& trackNode() const { return node; }

private:
    TrackVisibilityPanel& panel;
    TrackNode node;
};

class TrackVisibilityPanel : public juce::Component, private juce::Timer
{
public:
    TrackVisibilityPanel(const ReaperApi& api, ProjectReader& reader);
    ~TrackVisibilityPanel() override;

    // Run by the window when it shows or hides tracks; the main window fills it while it exists.
    static std::function<void()>& showAllCueListsHandler();

    void paint(juce::Graphics& g) override;
    void resized() override;

    // Reads the project; the tree is rebuilt when forced or when anything it shows changed, and
    // replaced only when its structure changed.
    void rebuild(bool force);
    // Shows or hides the tracks, stores the hidden list and releases the View filter.
    void setShown(const std::vector<std::string>& guids, bool shown);
    void showAll(bool shown);
    void showAllAtCurrentTime();
    void timerCallback() override;

    // The folder rows the user closed, kept while the project stays the same.
    void noteOpenness(const std::string& guid, bool isOpen);

    // What tests drive and read.
    juce::TreeView& tree() { return treeView; }
    juce::TextButton& showAllButton() { return showAllCommand; }
    juce::TextButton& hideAllButton() { return hideAllCommand; }
    juce::TextButton& showAtTimeButton() { return showAtTimeCommand; }
    const juce::Label& emptyLabel() const { return emptyProject; }
    const std::set<std::string>& hiddenTracks() const { return hidden; }

private:
    std::vector<std::string> everyGuid() const;
    void replaceRoot(const TrackNode& root);
    void postRebuild();

    const ReaperApi& api;
    ProjectReader& reader;
    ProjectCache cache;

    juce::Label title;
    juce::TextButton showAllCommand;
    juce::TextButton hideAllCommand;
    juce::TextButton showAtTimeCommand;
    juce::TreeView treeView;
    std::unique_ptr<TrackVisibilityItem> root;
    // The root a structural rebuild replaced, deleted from a later turn of the loop: the click that
    // led to the rebuild may still be running inside one of its items.
    std::unique_ptr<TrackVisibilityItem> parked;
    juce::Label emptyProject;

    std::vector<TrackNode> nodes;
    std::set<std::string> hidden;
    std::string fullSignature;
    std::string structureSignature;
    std::set<std::string> closed;
};

// Resets the main window's View filter to all cue lists: through the main window when it is open,
// else in the project's stored View settings.
void releaseViewFilter(const ReaperApi& api);
// The node's GUID, name and detail, then its children's in brackets, for every node in order; with
// visibility also "+" or "-" for each.
void appendSignature(const std::vector<TrackNode>& nodes, std::string& out, bool withVisibility);
// The row's check box: 0 all shown, 1 all hidden, 2 mixed, over the node and all its descendants.
int checkOf(const TrackNode& node);
} // namespace tvrn::ui
