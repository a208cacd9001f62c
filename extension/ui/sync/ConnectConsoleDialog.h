#pragma once
// The modal "Connect Console" dialog: it searches one local network for Tavrin console plug-ins,
// lists the consoles that answered and checks a typed address. The search and the check run on
// worker threads; the dialog's 30 Hz timer moves their results onto the screen. Message thread only,
// except the workers' bodies.

#include "sync/ConsoleDiscovery.h"
#include "timecode/NetworkInterface.h"
#include "ui/sync/ChoiceTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tvrn::ui::dialogs
{
// One line: the show (its name, else its short GUID, else "no show"), the user when there is one,
// and where it answered ("this computer" for 127.0.0.1).
juce::String describeConsole(const sync::DiscoveredConsole& console);

// The address lies in the interface's subnet (both dotted IPv4, a prefix of 1 to 32).
bool isOnInterface(const std::string& address, const NetworkInterface& interface);

// One job of the dialog on its own thread. Destroying it cancels the job and waits for it.
class Worker : public juce::Thread
{
public:
    // Above the longest single exchange of either job (a 400 ms batch, a 1,500 ms check).
    static constexpr int stopLimitMs = 3100;

    explicit Worker(std::function<void(Worker&)> job);
    ~Worker() override;

    void run() override;

    std::atomic<bool> cancel{false};
    std::atomic<bool> finished{false};
    std::function<void(Worker&)> body;
};

class ConnectContent : public juce::Component, public juce::Timer
{
public:
    static constexpr int radioGroup = 4713;
    static constexpr int thisComputerId = 1000;
    static constexpr int maxHosts = 1022;
    static constexpr int batchSize = 64;
    static constexpr int scanLimitMs = 400;
    static constexpr int checkLimitMs = 1500;

    // The consoles' control port (9766); a preview starts neither timer nor search.
    ConnectContent(std::vector<NetworkInterface> interfaces, int preselected, int port, bool preview = false);
    ~ConnectContent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    void startScan();
    void connect();
    void cancelDialog();
    // The preview's consoles and progress, as if a search had found them.
    void showFound(std::vector<sync::DiscoveredConsole> consoles, float progressShown);

    const std::optional<sync::DiscoveredConsole>& result() const { return chosen; }
    bool isScanning() const { return scanning; }
    bool isChecking() const { return checking; }
    const std::vector<sync::DiscoveredConsole>& shown() const { return found; }
    const juce::String& status() const { return statusText; }
    // The row that is on, -1 when none.
    int selectedRow() const;
    juce::ToggleButton& row(int index) { return *rows[index]; }
    juce::ToggleButton& otherAddressToggle() { return otherAddress; }
    juce::TextEditor& addressEditor() { return address; }
    juce::ComboBox& networkBox() { return network; }
    juce::Label& messageLabel() { return message; }
    juce::TextButton& connectButton() { return connectAction; }

private:
    void rebuildRows();
    void selectRow(int index);
    void otherAddressChosen();
    void updateState();
    void close(int result);
    void dropWorkers();
    juce::Rectangle<int> progressArea() const;
    juce::Rectangle<int> listArea() const;

    const int port;
    const bool preview;
    std::optional<sync::DiscoveredConsole> chosen;
    std::vector<NetworkInterface> interfaces;
    MessageBlock prompt;

    juce::Label networkLabel;
    juce::ComboBox network;
    juce::TextButton searchAgain;
    juce::Viewport viewport;
    juce::Component rowContainer;
    juce::OwnedArray<juce::ToggleButton> rows;
    std::vector<std::string> rowAddresses;
    juce::ToggleButton otherAddress;
    juce::TextEditor address;
    juce::Label message;
    juce::TextButton connectAction;
    juce::TextButton cancelAction;

    // Shared with the scan worker.
    std::mutex mutex;
    std::vector<sync::DiscoveredConsole> foundShared;
    int probed = 0;
    int toProbe = 0;

    std::vector<sync::DiscoveredConsole> found;
    bool scanning = false;
    float progress = 0.0f;
    juce::String rangeText;
    juce::String statusText;
    bool checking = false;
    std::string typedAddress;
    // Written by the check worker before it finishes.
    std::optional<sync::DiscoveredConsole> checkResult;

    std::unique_ptr<Worker> scanWorker;
    std::unique_ptr<Worker> checkWorker;
};

// The console chosen, or nothing for Cancel, Escape or a closed window. port is the consoles'
// control port.
std::optional<sync::DiscoveredConsole>
showConnectConsoleDialog(const std::vector<NetworkInterface>& interfaces, int preselected, int port = 9766);

// While a runner is set, the dialog is built with these consoles already found and handed to the
// runner instead of being run; nothing in the extension sets one.
void setConnectConsolePreview(std::function<void(juce::AlertWindow&)> runner,
                              std::vector<sync::DiscoveredConsole> consoles, float progress);
} // namespace tvrn::ui::dialogs
