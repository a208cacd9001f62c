/*
 * Keeps a tree of check box rows in step with the project. Each rebuild reads the hidden tracks
 * and a snapshot, builds the nodes and compares two text signatures to choose between doing
 * nothing, updating the rows in place and replacing the root. Row clicks and buttons change the
 * hidden set, store it, apply it and release the View filter before a rebuild. That order matters,
 * because the rebuild reads the hidden set back and overwrites the member.
 */
#include "ui/tools/TrackVisibilityPanel.h"

#include "shared/Strings.h"
#include "ui/FormLayout.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/Theme.h"
#include "ui/ViewStateStore.h"

#include <algorithm>
#include <cmath>

namespace tvrn::ui
{
namespace
{
using i18n::StrId;
using i18n::tr;

constexpr int pollMilliseconds = 500;

// Counts the node itself as well as everything below it, so the two totals together are at least
// 1.
void countVisibility(const TrackNode& node, int& shown, int& hiddenCount)
{
    ++(node.visible ? shown : hiddenCount);
    for (const auto& child : node.children)
        countVisibility(child, shown, hiddenCount);
}

// Opens every row with children, except those the user closed.
void applyOpenness(juce::TreeViewItem& item, const std::set<std::string>& closed)
{
    for (int i = 0; i < item.getNumSubItems(); ++i)
    {
        auto* child = item.getSubItem(i);
        // The key is the row's unique name, the GUID that noteOpenness stores. If setOpen calls
        // back into noteOpenness, the set already agrees, so nothing in it changes.
        if (child->mightContainSubItems())
            child->setOpen(closed.count(child->getUniqueName().toStdString()) == 0);
        // Goes below closed rows too, so a nested row has its right state when its parent is
        // opened later.
        applyOpenness(*child, closed);
    }
}

void paintCheckBox(juce::Graphics& g, float top, int state)
{
    // State 1, all hidden, is an empty box with a neutral outline; 2 adds a bar and 0 a tick, both
    // in the outline's primary colour.
    const auto outline = state == 1 ? theme::controlOutline : theme::primary;
    g.setColour(theme::editorBackground);
    g.fillRoundedRectangle(2.0f, top, 13.0f, 13.0f, 2.0f);
    g.setColour(outline);
    g.drawRoundedRectangle(2.5f, top + 0.5f, 12.0f, 12.0f, 2.0f, 1.0f);
    if (state == 2)
    {
        g.fillRect(5.0f, top + 5.5f, 7.0f, 2.0f);
    }
    else if (state == 0)
    {
        juce::Path tick;
        tick.startNewSubPath(5.0f, top + 6.5f);
        tick.lineTo(7.5f, top + 9.5f);
        tick.lineTo(12.0f, top + 3.5f);
        g.strokePath(tick,
                     juce::PathStrokeType(1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}
} // namespace

// A shown folder with three children, one of them hidden, counts 3 shown and 1 hidden and gives 2.
// A track without children can only give 0 or 1.
int checkOf(const TrackNode& node)
{
    int shown = 0;
    int hiddenCount = 0;
    countVisibility(node, shown, hiddenCount);
    if (shown > 0 && hiddenCount > 0)
        return 2;
    return hiddenCount == 0 ? 0 : 1;
}

void appendSignature(const std::vector<TrackNode>& nodes, std::string& out, bool withVisibility)
{
    for (const auto& node : nodes)
    {
        out += node.guid;
        out += '|';
        out += node.name;
        out += '|';
        out += node.detail;
        if (withVisibility)
            out += node.visible ? '+' : '-';
        // The brackets record the nesting: b inside a ends in "(b...())", while b after a follows
        // a closed "()". Moving a track in or out of a folder therefore changes the signature even
        // when the order stays the same.
        out += '(';
        appendSignature(node.children, out, withVisibility);
        out += ')';
    }
}

void releaseViewFilter(const ReaperApi& api)
{
    if (const auto& handler = TrackVisibilityPanel::showAllCueListsHandler())
    {
        handler();
        return;
    }
    ViewStateStore(api).store(ViewStateStore::filterKey, 0);
}

TrackVisibilityItem::TrackVisibilityItem(TrackVisibilityPanel& owner, const TrackNode& trackNode)
    : panel(owner), node(trackNode)
{
    // The tree item takes ownership of each row added, so deleting the root deletes all rows. Each
    // row holds its own copy of its subtree.
    for (const auto& child : node.children)
        addSubItem(new TrackVisibilityItem(panel, child));
}

void TrackVisibilityItem::itemOpennessChanged(bool isNowOpen)
{
    panel.noteOpenness(node.guid, isNowOpen);
}

// Pairs rows and children by index, so it fits only a tree of the same structure; rebuild checks
// that first. The smaller count guards the index but adds or removes no rows.
void TrackVisibilityItem::update(const TrackNode& replacement)
{
    node = replacement;
    const auto count = std::min(getNumSubItems(), static_cast<int>(node.children.size()));
    for (int i = 0; i < count; ++i)
        static_cast<TrackVisibilityItem*>(getSubItem(i))->update(node.children[static_cast<std::size_t>(i)]);
}

void TrackVisibilityItem::itemClicked(const juce::MouseEvent&)
{
    std::vector<std::string> guids;
    collectGuids(node, guids);
    // A fully shown row hides its subtree; a hidden or mixed one shows it.
    panel.setShown(guids, checkOf(node) != 0);
}

void TrackVisibilityItem::paintItem(juce::Graphics& g, int width, int height)
{
    const auto state = checkOf(node);
    const auto top = static_cast<float>(height - 13) / 2.0f;
    paintCheckBox(g, top, state);

    auto nameFont = theme::fonts::body();
    if (node.kind == TrackNode::Kind::TimecodeFolder)
        nameFont = nameFont.boldened();
    const auto muted = state == 1;
    const juce::String name(node.name);
    const auto nameWidth = static_cast<int>(std::ceil(nameFont.getStringWidthFloat(name))) + 2;
    const auto drawnName = std::min(nameWidth, width - 23);
    g.setFont(nameFont);
    g.setColour(muted ? theme::mutedText : theme::text);
    g.drawText(name, 23, 0, drawnName, height, juce::Justification::centredLeft, true);

    // The detail is drawn only if more than 10 pixels remain for it. In a row 300 wide, a name of
    // 100 puts it at x = 133 with 167 left; a name of 257 or more leaves it out.
    if (!node.detail.empty() && nameWidth < width - 43)
    {
        const auto x = drawnName + 33;
        g.setFont(theme::fonts::smallText());
        g.setColour(theme::mutedText);
        g.drawText(juce::String(node.detail), x, 0, width - x, height, juce::Justification::centredLeft,
                   true);
    }
}

TrackVisibilityPanel::TrackVisibilityPanel(const ReaperApi& reaperApi, ProjectReader& projectReader)
    : api(reaperApi), reader(projectReader), cache(reaperApi, projectReader)
{
    title.setText(tr(StrId::trackVisibilityTitle), juce::dontSendNotification);
    styleSectionHeader(title);
    addAndMakeVisible(title);
    showAllCommand.setButtonText(tr(StrId::trackVisibilityShowAll));
    hideAllCommand.setButtonText(tr(StrId::trackVisibilityHideAll));
    showAtTimeCommand.setButtonText(tr(StrId::trackVisibilityShowAtTime));
    showAtTimeCommand.setTooltip(tr(StrId::trackVisibilityShowAtTimeTooltip));
    for (auto* button : {&showAllCommand, &hideAllCommand, &showAtTimeCommand})
        addAndMakeVisible(*button);
    showAllCommand.onClick = [this] { showAll(true); };
    hideAllCommand.onClick = [this] { showAll(false); };
    showAtTimeCommand.onClick = [this] { showAllAtCurrentTime(); };

    treeView.setRootItemVisible(false);
    treeView.setDefaultOpenness(true);
    treeView.setIndentSize(18);
    treeView.setColour(juce::TreeView::backgroundColourId, theme::panelBackground);
    treeView.setColour(juce::TreeView::linesColourId, theme::separator);
    addAndMakeVisible(treeView);

    emptyProject.setText(tr(StrId::trackVisibilityEmpty), juce::dontSendNotification);
    emptyProject.setFont(theme::fonts::smallText());
    emptyProject.getProperties().set(fontSetProperty, 1);
    emptyProject.setColour(juce::Label::textColourId, theme::mutedText);
    emptyProject.setJustificationType(juce::Justification::centredTop);
    // Added without being made visible; rebuild shows it when there are no nodes.
    addChildComponent(emptyProject);

    setLookAndFeel(&sharedLookAndFeel());
    // Fills the tree at once, so the window does not stay empty until the first timer tick.
    rebuild(true);
    startTimer(pollMilliseconds);
}

TrackVisibilityPanel::~TrackVisibilityPanel()
{
    stopTimer();
    // The tree view does not own its root item, so it must let go of it before the root is
    // deleted.
    treeView.setRootItem(nullptr);
    setLookAndFeel(nullptr);
    root.reset();
    parked.reset();
}

// One handler shared by all panels and reachable without one, which lets releaseViewFilter use it.
std::function<void()>& TrackVisibilityPanel::showAllCueListsHandler()
{
    static std::function<void()> handler;
    return handler;
}

void TrackVisibilityPanel::rebuild(bool force)
{
    hidden = readHiddenTracks(api);
    const auto snapshot = cache.snapshot();
    nodes = buildTrackTree(api, *snapshot, hidden);

    const auto prefix = snapshot->projectIdentity + "#";
    auto structure = prefix;
    appendSignature(nodes, structure, false);
    // Structure means GUIDs, names, details and nesting; the full signature adds visibility.
    // Hiding a track changes only the full one, so the rows are kept, while a rename changes both
    // and replaces the root.
    auto full = structure;
    appendSignature(nodes, full, true);
    if (!force && full == fullSignature)
        return;

    // Compared before the stored signature is overwritten below.
    const auto structureUnchanged = root != nullptr && structure == structureSignature;
    // Tests whether the old signature starts with this project's identity. If not, another project
    // is open and the closed rows of the last one no longer apply.
    if (structureSignature.rfind(prefix, 0) != 0)
        closed.clear();
    structureSignature = std::move(structure);
    fullSignature = std::move(full);
    emptyProject.setVisible(nodes.empty());

    TrackNode rootNode;
    rootNode.kind = TrackNode::Kind::Folder;
    rootNode.children = nodes;
    if (structureUnchanged)
    {
        root->update(rootNode);
        treeView.repaint();
        return;
    }
    replaceRoot(rootNode);
}

void TrackVisibilityPanel::replaceRoot(const TrackNode& rootNode)
{
    const auto viewPosition = treeView.getViewport()->getViewPosition();
    // The old root stays alive while the tree view still points to it, until setRootItem switches
    // to the new one.
    parked = std::move(root);
    root = std::make_unique<TrackVisibilityItem>(*this, rootNode);
    treeView.setRootItem(root.get());
    root->setOpen(true);
    applyOpenness(*root, closed);
    treeView.getViewport()->setViewPosition(viewPosition);

    // The panel may be gone when the message runs; the safe pointer is then null and nothing is
    // touched.
    juce::Component::SafePointer<TrackVisibilityPanel> self(this);
    juce::MessageManager::callAsync(
        [self]
        {
            if (self != nullptr)
                self->parked.reset();
        });
}

// Only closed rows are remembered, so a folder that is new to the project appears open.
void TrackVisibilityPanel::noteOpenness(const std::string& guid, bool isOpen)
{
    if (isOpen)
        closed.erase(guid);
    else
        closed.insert(guid);
}

void TrackVisibilityPanel::setShown(const std::vector<std::string>& guids, bool shown)
{
    // Holds the tracks hidden before the change plus those being shown. With A and B hidden,
    // showing B leaves A in hidden and both in managed, so B is still passed on although it is no
    // longer hidden.
    auto managed = hidden;
    for (const auto& guid : guids)
    {
        if (shown)
        {
            hidden.erase(guid);
            managed.insert(guid);
        }
        else
        {
            hidden.insert(guid);
        }
    }
    writeHiddenTracks(api, hidden);
    applyHiddenTracks(api, hidden, managed);
    releaseViewFilter(api);
    // Posted, not run here, because a row's click handler may be the caller and a rebuild can
    // replace the rows.
    postRebuild();
}

std::vector<std::string> TrackVisibilityPanel::everyGuid() const
{
    std::vector<std::string> guids;
    for (const auto& node : nodes)
        collectGuids(node, guids);
    return guids;
}

void TrackVisibilityPanel::showAll(bool shown)
{
    setShown(everyGuid(), shown);
}

void TrackVisibilityPanel::showAllAtCurrentTime()
{
    std::string path;
    // Without a current project nothing is changed or stored.
    if (api.currentProject(path) == nullptr)
        return;
    const auto time = reader.readSelection().position;
    // Replaces the whole hidden set, so earlier choices by hand are not kept. Every track in the
    // tree is passed as managed for the same reason.
    hidden = hiddenAtTime(api, nodes, time);
    writeHiddenTracks(api, hidden);
    const auto all = everyGuid();
    applyHiddenTracks(api, hidden, std::set<std::string>(all.begin(), all.end()));
    releaseViewFilter(api);
    // Can run at once, since a button and not a tree row starts it.
    rebuild(true);
}

void TrackVisibilityPanel::postRebuild()
{
    juce::Component::SafePointer<TrackVisibilityPanel> self(this);
    juce::MessageManager::callAsync(
        [self]
        {
            if (self != nullptr)
                self->rebuild(true);
        });
}

void TrackVisibilityPanel::timerCallback()
{
    rebuild(false);
}

void TrackVisibilityPanel::paint(juce::Graphics& g)
{
    g.fillAll(theme::panelBackground);
}

void TrackVisibilityPanel::resized()
{
    auto area = getLocalBounds().reduced(10);
    title.setBounds(area.removeFromTop(std::min(area.getHeight(), 24)));
    area.removeFromTop(std::min(area.getHeight(), 10));

    // Two buttons and a 12 pixel gap share the width, up to 120 each. A panel 200 wide leaves 180
    // and gives 84 each; at 300 wide the cap applies, and the third button spans 252. The height
    // limits let the lower parts shrink to nothing in a small window.
    const auto buttonWidth = std::min((area.getWidth() - 12) / 2, 120);
    auto row = area.removeFromTop(std::min(area.getHeight(), 21));
    showAllCommand.setBounds(row.removeFromLeft(std::min(row.getWidth(), buttonWidth)));
    row.removeFromLeft(std::min(row.getWidth(), 12));
    hideAllCommand.setBounds(row.removeFromLeft(std::min(row.getWidth(), buttonWidth)));
    area.removeFromTop(std::min(area.getHeight(), 5));
    showAtTimeCommand.setBounds(
        area.removeFromTop(std::min(area.getHeight(), 21)).withWidth(2 * buttonWidth + 12));
    area.removeFromTop(std::min(area.getHeight(), 10));

    treeView.setBounds(area);
    emptyProject.setBounds(area);
}
} // namespace tvrn::ui
