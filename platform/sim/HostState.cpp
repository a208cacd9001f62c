/*
 * Keeps the application-wide state a simulated REAPER answers from: preferences, console, message
 * boxes, windows, action sections and a resource folder. The constructor makes the folder and
 * places the windows, and the destructor removes that folder. Pointers and references handed out
 * for preferences and sections point into map nodes, which stay put while other entries are added.
 */
#include "sim/HostState.h"

#include <cstdlib>
#include <system_error>

namespace tvrn::sim
{
HostState::HostState()
{
    // mkdtemp overwrites the X's in this string, which then names the new folder. If it fails,
    // ownFolder and the resource path stay empty.
    std::string pattern = (std::filesystem::temp_directory_path() / "tvrn-sim-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr)
        ownFolder = pattern;
    resources = ownFolder.string();
    config["itemicons"] = {};
    // A 1280 x 800 window with a 28-point title bar at (100, 60) of the screen.
    windows.place(mainWindow(), {{100, 60, 1380, 860}, 1280, 772, true});
    windows.place(arrangeView(), {{400, 150, 1380, 760}, 980, 610, true});
    windows.addDialogItem(mainWindow(), arrangeViewId, arrangeView());
    windows.place(reaperTextField(), {{120, 800, 320, 820}, 200, 20, true});
    windows.addChild(mainWindow(), reaperTextField());
    windows.place(midiEditor(), {{200, 200, 1000, 700}, 800, 472, true});
}

KbdSectionInfo* HostState::section(int id)
{
    if (id == 0)
        return &main;
    if (!isMainSection(id) && (id < 32060 || id > 32063))
        return nullptr;
    auto it = otherSections.find(id);
    if (it == otherSections.end())
    {
        static const std::map<int, const char*> names = {{32060, "MIDI Editor"},
                                                         {32061, "MIDI Event List Editor"},
                                                         {32062, "MIDI Inline Editor"},
                                                         {32063, "Media Explorer"}};
        const auto name = names.find(id);
        // The section keeps a pointer into this string, so the text lives in a map of its own and
        // isn't changed once the section is built. Id 3 gives "Main (alt-3)".
        auto& text = sectionNames[id];
        text = name != names.end() ? name->second
               : id == 100         ? "Main (alt recording)"
                                   : "Main (alt-" + std::to_string(id) + ")";
        it = otherSections.emplace(id, KbdSectionInfo{id, text.c_str()}).first;
    }
    return &it->second;
}

int HostState::dockerOf(const std::string& ident) const
{
    const auto it = dockers.find(ident);
    return it == dockers.end() ? 0 : it->second;
}

HostState::~HostState()
{
    std::error_code ignored;
    // Removes only the folder made by the constructor, never one set through setResourcePath. The
    // error code overload keeps a failed removal from throwing out of the destructor.
    if (!ownFolder.empty())
        std::filesystem::remove_all(ownFolder, ignored);
}

int& HostState::configInt(const std::string& name)
{
    // Creates a missing preference with value 0 and size 4, after which configVar finds it.
    return config[name].value;
}

void HostState::setConfigSize(const std::string& name, int size)
{
    config[name].size = size;
}

int* HostState::configVar(const std::string& name, int* size)
{
    const auto it = config.find(name);
    // An unknown name gives size 0 and null, and isn't created by the asking.
    if (size != nullptr)
        *size = it == config.end() ? 0 : it->second.size;
    return it == config.end() ? nullptr : &it->second.value;
}

std::vector<std::string> HostState::configNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : config)
        names.push_back(entry.first);
    return names;
}

void HostState::printConsole(const std::string& text)
{
    // Appended first, so a listener that reads consoleText already finds this text there.
    console += text;
    if (onConsole)
        onConsole(text);
}

void HostState::answerMessageBoxes(std::vector<int> scripted)
{
    // Replaces answers still unused from an earlier script.
    answers.assign(scripted.begin(), scripted.end());
}

int HostState::showMessageBox(MessageBoxCall call)
{
    // Recorded even when no scripted answer is left. With answers 6 and 7, a third box returns
    // defaultAnswer.
    boxes.push_back(std::move(call));
    if (answers.empty())
        return defaultAnswer;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}
} // namespace tvrn::sim
