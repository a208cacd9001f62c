/*
 * Searches a chosen network for consoles and returns the one the user picks, or the one that
 * answers at a typed address. Two background workers do the network calls: the scan adds its finds
 * to a shared list under a mutex, the check leaves a single result. Neither touches a widget;
 * timerCallback() collects their output on the message thread and refreshes rows, progress and
 * status. Both jobs hold a pointer to the content, so the workers have to be gone before it is. A
 * preview mode shows given consoles with no timer or thread.
 */
#include "ui/sync/ConnectConsoleDialog.h"

#include "shared/Strings.h"
#include "sync/LineClient.h"
#include "ui/FormLayout.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/ScreenPlacement.h"
#include "ui/Theme.h"

#include <cstdint>

namespace tvrn::ui::dialogs
{
using i18n::StrId;
using i18n::tr;

namespace
{
constexpr int width = 580;
constexpr int rowHeight = 24;
constexpr int listHeight = 192;
constexpr int progressHeight = 26;
constexpr int gap = 10;
constexpr int frameRateHz = 30;

// Decodes the bytes as UTF-8, so names with non-ASCII letters survive. Reading stops at the first
// zero byte.
juce::String utf8(const std::string& text)
{
    return juce::String::fromUTF8(text.c_str());
}

// Four parts of 1 to 3 digits each, every one below 256.
std::optional<std::uint32_t> parseIpv4(const std::string& text)
{
    // Empty pieces count, so "1..2.3" has four parts and is refused.
    const auto trimmed = utf8(text).trim();
    juce::StringArray parts;
    int start = 0;
    for (int dot = trimmed.indexOfChar('.'); dot >= 0; dot = trimmed.indexOfChar(start, '.'))
    {
        parts.add(trimmed.substring(start, dot));
        start = dot + 1;
    }
    // The piece after the last dot. A trailing dot, as in "1.2.3.", gives an empty fourth part,
    // which is refused below.
    parts.add(trimmed.substring(start));
    if (parts.size() != 4)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const auto& part : parts)
    {
        // The length limit comes before the conversion, so the number cannot overflow. Leading
        // zeros pass and are read as decimal: "010" is 10.
        if (part.isEmpty() || part.length() > 3 || !part.containsOnly("0123456789") ||
            part.getIntValue() > 255)
            return std::nullopt;
        value = (value << 8) | static_cast<std::uint32_t>(part.getIntValue());
    }
    return value;
}

std::string dotted(std::uint32_t value)
{
    return std::to_string(value >> 24) + "." + std::to_string((value >> 16) & 0xFF) + "." +
           std::to_string((value >> 8) & 0xFF) + "." + std::to_string(value & 0xFF);
}

struct Preview
{
    std::function<void(juce::AlertWindow&)> runner;
    std::vector<sync::DiscoveredConsole> consoles;
    float progress = 0.0f;
};

// One state for the whole process, created at first use. It stays set until
// setConnectConsolePreview() replaces it; showing a dialog does not clear it.
Preview& preview()
{
    static Preview stored;
    return stored;
}

// Detaches the shared look-and-feel before the window goes.
class ConnectWindow : public juce::AlertWindow
{
public:
    ConnectWindow() : juce::AlertWindow(tr(StrId::gma3SyncConnectTitle), {}, juce::MessageBoxIconType::NoIcon)
    {
        setLookAndFeel(&sharedLookAndFeel());
    }
    ~ConnectWindow() override { setLookAndFeel(nullptr); }
};
} // namespace

bool isOnInterface(const std::string& address, const NetworkInterface& interface)
{
    const auto value = parseIpv4(address);
    const auto own = parseIpv4(interface.address);
    // Addresses that do not parse count as not on the interface. Prefix 0 is refused too, as its
    // empty mask would match any address.
    if (!value || !own || interface.prefixLength < 1 || interface.prefixLength > 32)
        return false;
    // Shifting a 32-bit value by 32 is undefined in C++, so that prefix has its own case. Prefix
    // 24 shifts down to 0xFF and inverts to 0xFFFFFF00, so two addresses may differ in the last
    // part alone.
    const std::uint32_t mask =
        interface.prefixLength == 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> interface.prefixLength);
    return (*value & mask) == (*own & mask);
}

// Stores the job without starting it; the owner calls startThread() once its own pointer is set.
Worker::Worker(std::function<void(Worker&)> job) : juce::Thread("tvrn console search"), body(std::move(job))
{
}

// The flag goes up first so a job that watches it can end early, and stopThread() then waits up to
// stopLimitMs. The job is cleared after that because run() may be executing it until then.
Worker::~Worker()
{
    cancel = true;
    stopThread(stopLimitMs);
    body = {};
}

void Worker::run()
{
    if (body)
        body(*this);
    // Set after the job has returned, so whoever sees it may take the job's results as complete. A
    // cancelled job sets it as well.
    finished = true;
}

ConnectContent::ConnectContent(std::vector<NetworkInterface> given, int preselected, int consolePort,
                               bool previewOnly)
    : port(consolePort), preview(previewOnly), interfaces(std::move(given)),
      prompt(tr(StrId::gma3SyncConnectPrompt), width, 12)
{
    networkLabel.setText(tr(StrId::gma3SyncNetwork), juce::dontSendNotification);
    networkLabel.setFont(theme::fonts::dialogBody());
    networkLabel.getProperties().set(fontSetProperty, true);
    addAndMakeVisible(networkLabel);

    for (std::size_t i = 0; i < interfaces.size(); ++i)
    {
        const auto& interface = interfaces[i];
        network.addItem(utf8(interface.address) + "/" + juce::String(interface.prefixLength) + "  (" +
                            utf8(interface.name) + ")",
                        static_cast<int>(i) + 1);
    }
    // thisComputerId must lie outside 1 to the number of interfaces, because startScan() takes ids
    // in that range as interfaces.
    network.addItem(tr(StrId::gma3SyncThisComputerOnly), thisComputerId);
    const int count = static_cast<int>(interfaces.size());
    // The clamp is evaluated with at least one interface, since an upper bound of -1 would be
    // invalid. With 3 interfaces a preselected 7 becomes index 2, id 3. No notification is sent,
    // as the constructor starts the first scan itself.
    network.setSelectedId(count == 0 ? thisComputerId : std::clamp(preselected, 0, count - 1) + 1,
                          juce::dontSendNotification);
    network.onChange = [this] { startScan(); };
    addAndMakeVisible(network);

    searchAgain.setButtonText(tr(StrId::gma3SyncSearchAgain));
    searchAgain.onClick = [this] { startScan(); };
    addAndMakeVisible(searchAgain);

    viewport.setViewedComponent(&rowContainer, false);
    viewport.setScrollBarsShown(true, false);
    addAndMakeVisible(viewport);

    otherAddress.setButtonText(tr(StrId::gma3SyncOtherAddress));
    otherAddress.setRadioGroupId(radioGroup);
    // The code sets the toggle states itself. JUCE radio groups work among siblings, and the rows
    // live in rowContainer while this button does not, so selectRow() and otherAddressChosen()
    // switch the two sides against each other.
    otherAddress.setClickingTogglesState(false);
    otherAddress.onClick = [this] { otherAddressChosen(); };
    addAndMakeVisible(otherAddress);

    address.setFont(theme::fonts::dialogBody());
    address.setTextToShowWhenEmpty(tr(StrId::gma3SyncAddressHint), theme::mutedText);
    // 15 characters is the longest dotted address, four parts of three digits and three dots.
    address.setInputRestrictions(15, "0123456789.");
    address.onTextChange = [this]
    {
        otherAddressChosen();
        message.setText({}, juce::dontSendNotification);
    };
    // A focused text field handles Return itself, so the shortcut of the connect button would not
    // be reached from here.
    address.onReturnKey = [this] { connect(); };
    addAndMakeVisible(address);

    message.setFont(theme::fonts::dialogBody());
    message.getProperties().set(fontSetProperty, true);
    message.setColour(juce::Label::textColourId, theme::error);
    addAndMakeVisible(message);

    connectAction.setButtonText(tr(StrId::gma3SyncLink));
    connectAction.addShortcut(juce::KeyPress(juce::KeyPress::returnKey));
    connectAction.onClick = [this] { connect(); };
    addAndMakeVisible(connectAction);
    cancelAction.setButtonText(tr(StrId::commonCancel));
    cancelAction.addShortcut(juce::KeyPress(juce::KeyPress::escapeKey));
    cancelAction.onClick = [this] { cancelDialog(); };
    addAndMakeVisible(cancelAction);

    // 358 is the sum of what resized() stacks below the prompt: rows of 24, 26, 192, 24 and 24,
    // four gaps of 10 and buttons of 28.
    setSize(width, prompt.height + 358);
    if (!preview)
    {
        startTimerHz(frameRateHz);
        startScan();
    }
    else
        updateState();
}

ConnectContent::~ConnectContent()
{
    // The timer goes first so that no callback meets half-removed workers. They go next, while the
    // mutex and lists their jobs write to still exist.
    stopTimer();
    dropWorkers();
}

// Blocks the calling thread while a running job winds down, for at most stopLimitMs per worker.
void ConnectContent::dropWorkers()
{
    scanWorker.reset();
    checkWorker.reset();
}

juce::Rectangle<int> ConnectContent::progressArea() const
{
    return {0, prompt.height + rowHeight + gap, getWidth(), progressHeight};
}

juce::Rectangle<int> ConnectContent::listArea() const
{
    return {0, progressArea().getBottom() + gap, getWidth(), listHeight};
}

void ConnectContent::resized()
{
    const int w = getWidth();
    int y = prompt.height;
    networkLabel.setBounds(0, y, 80, rowHeight);
    searchAgain.setBounds(w - 130, y, 130, rowHeight);
    network.setBounds(80, y, std::max(0, w - 130 - 10 - 80), rowHeight);
    y = listArea().getY();
    viewport.setBounds(listArea());
    // Room for the scroll bar is kept even when it is not shown. 8 rows fill the 192 pixels
    // exactly; a ninth makes the list scroll.
    const int containerWidth = std::max(0, viewport.getWidth() - viewport.getScrollBarThickness());
    rowContainer.setSize(containerWidth, rows.size() * rowHeight);
    for (int i = 0; i < rows.size(); ++i)
        rows[i]->setBounds(6, i * rowHeight, containerWidth < 7 ? 0 : containerWidth - 6, rowHeight);
    y += listHeight + gap;
    const int toggleWidth = std::min(
        w,
        juce::roundToInt(theme::fonts::dialogBody().getStringWidthFloat(otherAddress.getButtonText())) + 40);
    otherAddress.setBounds(0, y, toggleWidth, rowHeight);
    address.setBounds(toggleWidth, y + 1, std::min(170, std::max(0, w - toggleWidth)), 22);
    y += rowHeight;
    message.setBounds(0, y, w, rowHeight);
    y += rowHeight + gap;
    const int left = std::max(0, getHeight() - y);
    // Centres the buttons in the space left over. At the constructor's height that is exactly 28,
    // so they start at y.
    const int buttonY = left < 28 ? y : y + (left - 28) / 2;
    const int x = (w - 202) / 2;
    connectAction.setBounds(x, buttonY, 96, 28);
    cancelAction.setBounds(x + 106, buttonY, 96, 28);
}

void ConnectContent::paint(juce::Graphics& g)
{
    prompt.layout.draw(
        g, juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(prompt.height)));
    const auto area = progressArea();
    const int h = area.getHeight();
    if (scanning || checking)
        getLookAndFeel().drawSpinningWaitAnimation(g, theme::accent, area.getX(), area.getY() + 2, h - 4,
                                                   h - 4);
    g.setFont(theme::fonts::dialogBody());
    g.setColour(theme::mutedText);
    g.drawText(statusText, area.getX() + h + 6, area.getY(), std::max(0, area.getWidth() - h - 6), h - 6,
               juce::Justification::centredLeft, true);
    const float barHeight = static_cast<float>(std::min(4, h));
    const juce::Rectangle<float> bar(static_cast<float>(area.getX()),
                                     static_cast<float>(area.getBottom()) - barHeight,
                                     static_cast<float>(area.getWidth()), barHeight);
    g.setColour(theme::editorBackground);
    g.fillRoundedRectangle(bar, 2.0f);
    g.setColour(theme::accent);
    // Clamped so that a progress outside 0 to 1 cannot draw past the track.
    g.fillRoundedRectangle(bar.withWidth(bar.getWidth() * std::clamp(progress, 0.0f, 1.0f)), 2.0f);

    const auto list = listArea();
    g.setColour(theme::editorBackground);
    g.fillRect(list);
    g.setColour(theme::controlOutline);
    g.drawRect(list, 1);
    if (rows.isEmpty())
    {
        g.setColour(theme::mutedText);
        g.drawFittedText(tr(scanning ? StrId::gma3SyncScanWaiting : StrId::gma3SyncConnectNoneMessage),
                         list.reduced(12), juce::Justification::centred, 4);
    }
}

void ConnectContent::startScan()
{
    // Has to come first: it waits for the old scan's thread, which could otherwise add finds from
    // the previous network to the lists cleared below.
    scanWorker.reset();
    // This computer is probed whatever network is chosen. As it holds index 0, the chosen range
    // starts at hosts[1], and a size of 1 means there is no range to show.
    std::vector<std::string> hosts{"127.0.0.1"};
    const int id = network.getSelectedId();
    if (id >= 1 && id <= static_cast<int>(interfaces.size()))
        for (const auto& host : sync::scanRange(interfaces[static_cast<std::size_t>(id - 1)], maxHosts).hosts)
            if (std::find(hosts.begin(), hosts.end(), host) == hosts.end())
                hosts.push_back(host);
    {
        const std::lock_guard<std::mutex> held(mutex);
        foundShared.clear();
        probed = 0;
        toProbe = static_cast<int>(hosts.size());
    }
    found.clear();
    // Run with an empty list, this also forgets the selected row. The first console of the new
    // scan is then selected, unless the other address is on.
    rebuildRows();
    scanning = true;
    progress = 0.0f;
    rangeText =
        hosts.size() == 1 ? tr(StrId::gma3SyncThisComputer) : utf8(hosts[1]) + " - " + utf8(hosts.back());
    // Hosts and port are copied into the job, so the worker does not read members that the message
    // thread may change.
    scanWorker = std::make_unique<Worker>(
        [this, hosts, consolePort = port](Worker& worker)
        {
            // Works through the hosts in pieces of batchSize, the last one possibly shorter, and
            // tests the cancel flag before another piece begins.
            for (std::size_t start = 0; start < hosts.size() && !worker.cancel; start += batchSize)
            {
                const std::vector<std::string> batch(
                    hosts.begin() + static_cast<std::ptrdiff_t>(start),
                    hosts.begin() + static_cast<std::ptrdiff_t>(std::min(hosts.size(), start + batchSize)));
                auto consoles = sync::discoverConsoles(batch, consolePort, scanLimitMs, worker.cancel, {});
                // Locked after the network call, not during it, so the timer does not have to wait
                // for consoles to answer.
                const std::lock_guard<std::mutex> held(mutex);
                probed += static_cast<int>(batch.size());
                foundShared.insert(foundShared.end(), consoles.begin(), consoles.end());
            }
        });
    scanWorker->startThread();
    updateState();
}

void ConnectContent::timerCallback()
{
    if (scanWorker != nullptr)
    {
        {
            // Held across rebuildRows() below. A std::mutex cannot be locked twice by one thread,
            // so neither rebuildRows() nor what it calls may take it.
            const std::lock_guard<std::mutex> held(mutex);
            progress = toProbe == 0 ? 1.0f : static_cast<float>(probed) / static_cast<float>(toProbe);
            // Comparing sizes is enough: during a scan the shared list just grows, and startScan()
            // empties both.
            if (foundShared.size() != found.size())
            {
                found = foundShared;
                rebuildRows();
            }
        }
        // The finished worker is kept, so this block goes on running. Finds merged between the
        // copy above and this test are thus picked up on the next tick.
        if (scanWorker->finished)
        {
            scanning = false;
            progress = 1.0f;
        }
        updateState();
    }
    if (checkWorker != nullptr && checkWorker->finished)
    {
        checking = false;
        // Waits for the thread to end before checkResult is read, which is why the result needs no
        // lock.
        checkWorker.reset();
        if (checkResult)
        {
            // The result is stored and all background work stopped before the window closes, and
            // nothing here runs after that.
            chosen = checkResult;
            stopTimer();
            dropWorkers();
            close(1);
            return;
        }
        message.setText(tr(StrId::gma3SyncAddressNoAnswer).replace("%address%", utf8(typedAddress)),
                        juce::dontSendNotification);
        updateState();
    }
    // Keeps the spinner turning and the bar current, also during a check when no scan worker
    // exists.
    repaint(progressArea());
}

// Replaces all row buttons by ones for found and carries the selection over by address, since an
// index may now mean another console. If the selected console moves from row 0 to row 2, row 2 is
// selected. Without a match the first row is taken, unless the user is on the other address.
void ConnectContent::rebuildRows()
{
    std::string remembered;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i]->getToggleState())
            remembered = rowAddresses[static_cast<std::size_t>(i)];
    const bool otherWasOn = otherAddress.getToggleState();

    rows.clear();
    rowAddresses.clear();
    for (const auto& console : found)
    {
        auto* toggle = rows.add(new juce::ToggleButton(describeConsole(console)));
        toggle->setRadioGroupId(radioGroup);
        toggle->setClickingTogglesState(false);
        const int index = rows.size() - 1;
        // The captured index stays valid because rows are replaced all together, not one by one.
        toggle->onClick = [this, index] { selectRow(index); };
        rowContainer.addAndMakeVisible(toggle);
        rowAddresses.push_back(console.address);
    }

    int again = -1;
    for (int i = 0; i < static_cast<int>(rowAddresses.size()); ++i)
        if (!remembered.empty() && rowAddresses[static_cast<std::size_t>(i)] == remembered)
            again = i;
    if (again < 0 && !otherWasOn && !rows.isEmpty())
        again = 0;
    if (again >= 0)
        selectRow(again);
    // Called directly, because a new number of rows changes rowContainer but not the size of this
    // component, so JUCE would not call it.
    resized();
    repaint();
}

void ConnectContent::selectRow(int index)
{
    for (int i = 0; i < rows.size(); ++i)
        rows[i]->setToggleState(i == index, juce::dontSendNotification);
    otherAddress.setToggleState(false, juce::dontSendNotification);
    updateState();
}

void ConnectContent::otherAddressChosen()
{
    for (auto* row : rows)
        row->setToggleState(false, juce::dontSendNotification);
    otherAddress.setToggleState(true, juce::dontSendNotification);
    updateState();
}

int ConnectContent::selectedRow() const
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i]->getToggleState())
            return i;
    return -1;
}

void ConnectContent::connect()
{
    // Return in the address field comes here without passing the disabled button, so a second
    // check has to be stopped here.
    if (checking)
        return;
    const int selected = selectedRow();
    // Rows are built in the order of found, so the index fits both. A listed console has already
    // answered the scan and is taken without another check.
    if (selected >= 0 && selected < static_cast<int>(found.size()))
    {
        chosen = found[static_cast<std::size_t>(selected)];
        stopTimer();
        dropWorkers();
        close(1);
        return;
    }
    const auto text = address.getText().trim().toStdString();
    if (text.empty())
    {
        message.setText(tr(StrId::gma3SyncChooseOne), juce::dontSendNotification);
        return;
    }
    const auto value = parseIpv4(text);
    if (!value)
    {
        message.setText(tr(StrId::gma3SyncAddressInvalid), juce::dontSendNotification);
        return;
    }
    message.setText({}, juce::dontSendNotification);
    // Stays set until timerCallback() sees the check finished; updateState() disables the button
    // and the address field meanwhile.
    checking = true;
    // Plain dotted decimal: the socket layer would read a part with a leading zero as octal.
    typedAddress = dotted(*value);
    // The job writes a result on success alone, so an old one left here would pass for an answer.
    checkResult.reset();
    checkWorker = std::make_unique<Worker>(
        [this, host = typedAddress, consolePort = port](Worker&)
        {
            const auto exchange =
                sync::exchangeLine(host, consolePort, "STATUS", checkLimitMs, nullptr, {}, 0);
            sync::DiscoveredConsole console;
            // An answer is not enough: the reply must also parse as a console status.
            if (exchange.ok && sync::parseStatusReply(exchange.reply, host, consolePort, console))
                checkResult = console;
        });
    checkWorker->startThread();
    updateState();
}

void ConnectContent::cancelDialog()
{
    stopTimer();
    dropWorkers();
    close(0);
}

// Does nothing when the content is not inside an alert window. Result 1 means chosen is filled, 0
// means cancelled.
void ConnectContent::close(int result)
{
    if (auto* window = findParentComponentOfClass<juce::AlertWindow>())
        window->exitModalState(result);
}

// Derives the status line and the enabled states from the current flags, so it has to follow a
// change of selection, found, scanning or checking. A running check takes the line over from a
// scan that runs beside it.
void ConnectContent::updateState()
{
    if (checking)
        statusText = tr(StrId::gma3SyncCheckingAddress).replace("%address%", utf8(typedAddress));
    else
    {
        const auto count =
            tr(StrId::gma3SyncFoundCount).replace("%count%", juce::String(static_cast<int>(found.size())));
        if (scanning)
        {
            statusText = tr(StrId::gma3SyncScanning).replace("%range%", rangeText);
            if (!found.empty())
                statusText << "  -  " << count;
        }
        else
            statusText = count;
    }
    connectAction.setEnabled((otherAddress.getToggleState() || selectedRow() >= 0) && !checking);
    address.setEnabled(!checking);
    repaint();
}

// Fills the widgets as a scan would, but past the worker and the shared list. A progress below 1,
// such as 0.4, also shows the scanning state.
void ConnectContent::showFound(std::vector<sync::DiscoveredConsole> consoles, float progressShown)
{
    found = std::move(consoles);
    progress = progressShown;
    scanning = progressShown < 1.0f;
    rangeText = "192.168.1.1 - 192.168.1.254";
    rebuildRows();
    updateState();
}

std::optional<sync::DiscoveredConsole>
showConnectConsoleDialog(const std::vector<NetworkInterface>& interfaces, int preselected, int port)
{
    // A set runner turns the call into a preview: the runner gets the window in place of the modal
    // loop, and the result is empty whatever it does.
    auto& stored = preview();
    const bool previewing = static_cast<bool>(stored.runner);
    ConnectContent content(interfaces, preselected, port, previewing);
    markAsDialogContent(content);
    if (previewing)
        content.showFound(stored.consoles, stored.progress);
    int result = 0;
    {
        // The inner scope destroys the window first, while content still exists to give its
        // result.
        ConnectWindow window;
        window.addCustomComponent(&content);
        if (previewing)
            stored.runner(window);
        else
            result = runOnReaperScreen(window);
        window.removeCustomComponent(0);
    }
    if (previewing || result != 1)
        return std::nullopt;
    return content.result();
}

void setConnectConsolePreview(std::function<void(juce::AlertWindow&)> runner,
                              std::vector<sync::DiscoveredConsole> consoles, float progress)
{
    // An empty runner switches the preview off again.
    preview() = {std::move(runner), std::move(consoles), progress};
}

juce::String describeConsole(const sync::DiscoveredConsole& console)
{
    const auto address = utf8(console.address);
    juce::String where = tr(StrId::gma3SyncThisComputer);
    // Three cases: the loopback address reads as this computer, any other address is shown as it
    // is, and one reached through the loopback host gets a remark added.
    if (console.address != "127.0.0.1")
    {
        where = address;
        if (console.host == "127.0.0.1")
            where << " (" << tr(StrId::gma3SyncConsoleLoopback) << ")";
    }

    // The show name is preferred, then the GUID, then a text saying there is no show.
    juce::String show;
    if (!console.showName.empty())
        show = utf8(console.showName);
    else if (!console.showGUID.empty())
    {
        // Counted in characters, so a GUID with non-ASCII text is never cut inside one.
        auto guid = utf8(console.showGUID);
        // A GUID of 36 characters becomes its first 8, an ellipsis and its last 8, 17 in all; up
        // to 20 are shown whole.
        if (guid.length() > 20)
            guid = guid.substring(0, 8) + juce::String::fromUTF8("\xE2\x80\xA6") +
                   guid.substring(guid.length() - 8);
        show = tr(StrId::gma3SyncConsoleShow) + " " + guid;
    }
    else
        show = tr(StrId::gma3SyncConsoleNoShow);

    // Has its own template, so no empty user part is left in the caption.
    if (console.userName.empty())
        return tr(StrId::gma3SyncConsoleCaptionNoUser).replace("%show%", show).replace("%where%", where);
    const auto user = tr(StrId::gma3SyncConsoleUser).replace("%user%", utf8(console.userName));
    return tr(StrId::gma3SyncConsoleCaption)
        .replace("%show%", show)
        .replace("%user%", user)
        .replace("%where%", where);
}
} // namespace tvrn::ui::dialogs
