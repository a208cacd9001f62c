/*
 * Connects the settings panel to the sender, the project's stored settings and the hooks that
 * handle the LTC track. open creates the docked window on first use and reuses it afterwards, with
 * makePanel supplying its content. Changes come back from the panel through apply, which runs
 * applyAll and then reports the outcome to the applied hook.
 */
#include "ui/ArtNetTimecodeWindow.h"

#include <utility>

namespace tvrn::ui
{
ArtNetTimecodeWindow::ArtNetTimecodeWindow(const ReaperApi& reaperApi, ArtNetTimecodeSender& artNetSender,
                                           Hooks windowHooks)
    : api(reaperApi), sender(artNetSender), store(reaperApi), hooks(std::move(windowHooks))
{
}

ArtNetTimecodeWindow::~ArtNetTimecodeWindow() = default;

ReaProject* ArtNetTimecodeWindow::currentProject() const
{
    std::string path;
    return api.currentProject(path);
}

juce::Component* ArtNetTimecodeWindow::makePanel()
{
    auto* project = currentProject();
    auto tracks = hooks.ltcTracks ? hooks.ltcTracks() : std::vector<LtcTrackChoice>{};
    // Both callbacks capture this object, so the panel must not outlive it.
    return new ArtNetTimecodePanel(
        sender.config(), ArtNetTimecodeSender::interfaces(), std::move(tracks),
        project ? store.ltcTrack(project) : std::string(),
        [this](const ArtNetTimecodeSender::Config& config, const std::string& track)
        { return apply(config, track); },
        [this] { return sender.lastSent(); });
}

void ArtNetTimecodeWindow::open()
{
    if (currentProject() == nullptr)
        return;
    if (!docked)
        docked = std::make_unique<host::DockedWindow>(
            api, host::artNetIdentity, [this] { return makePanel(); }, std::function<void()>{});
    docked->show();
}

void ArtNetTimecodeWindow::toggle()
{
    // isOpen is true only when docked exists, so the pointer can be used without another check.
    if (isOpen())
        docked->close();
    else
        open();
}

bool ArtNetTimecodeWindow::isOpen() const
{
    return docked && docked->isOpen();
}

void ArtNetTimecodeWindow::restore()
{
    // Without a project the sender keeps the settings it has.
    if (auto* project = currentProject())
        sender.setConfig(store.read(project));
}

std::string ArtNetTimecodeWindow::apply(const ArtNetTimecodeSender::Config& config,
                                        const std::string& ltcTrackGuid)
{
    auto failure = applyAll(config, ltcTrackGuid);
    // The hook runs after failures as well, and before the panel receives the answer.
    if (hooks.applied)
        hooks.applied(config, failure);
    return failure;
}

std::string ArtNetTimecodeWindow::applyAll(const ArtNetTimecodeSender::Config& config,
                                           const std::string& ltcTrackGuid)
{
    auto* project = currentProject();
    if (project == nullptr)
        return "No project is open";
    // The steps run in order and the first failure is the one returned, with nothing undone. If
    // the LTC track cannot be assigned, the sender already uses the new settings and the project
    // has stored them.
    sender.setConfig(config);
    if (!store.store(project, config))
        return "Could not store the Art-Net settings";
    if (auto failure = hooks.assignLtcTrack ? hooks.assignLtcTrack(ltcTrackGuid) : std::string();
        !failure.empty())
        return failure;
    // The settings are kept even when the bind failed, so that the next start tries them again.
    return config.enabled ? sender.lastError() : std::string();
}
} // namespace tvrn::ui
