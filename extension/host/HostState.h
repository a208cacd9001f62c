#pragma once
// The host shell's process-wide state: the long-lived objects and REAPER's registration records,
// set up by start-up and torn down by shutdown (PluginHost.cpp), read by the hooks. Every owning
// entry is null before start-up and after shutdown; command ids are 0 until REAPER assigns them.
// Message thread only.

#include "capture/CaptureController.h"
#include "capture/CaptureOverlay.h"
#include "host/DockedWindow.h"
#include "host/ReaperApi.h"
#include "link/RemoteControl.h"
#include "model/PreferencesStore.h"
#include "model/ProjectReader.h"
#include "model/ProjectWriter.h"
#include "reaper/ReaperFunctions.h"
#include "sync/AutoSync.h"
#include "sync/CredentialStore.h"
#include "sync/PairingKeyStore.h"
#include "sync/SyncSequencer.h"

#include <juce_events/juce_events.h>

#include <array>
#include <memory>

namespace tvrn::host
{
struct HostState
{
    reaper_plugin_info_t* reaper = nullptr;
    reaper::RefreshToolbar2_t refreshToolbar2 = nullptr;
    HWND mainWindow = nullptr;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInitialiser;
    std::unique_ptr<ReaperApi> reaperApi;
    std::unique_ptr<ProjectReader> projectReader;
    std::unique_ptr<ProjectWriter> projectWriter;
    std::unique_ptr<DockedWindow> dockedWindow;
    std::unique_ptr<link::RemoteControl> remoteControl;
    std::unique_ptr<PreferencesStore> preferences;
    std::unique_ptr<sync::CredentialStore> credentials;
    // The console's pairing key for every sync operation; outlives the sync worker's jobs.
    std::unique_ptr<sync::PairingKeyStore> pairingKeys;
    std::unique_ptr<sync::SyncSequencer> sequencer;
    std::unique_ptr<sync::AutoSync> automaticSync;
    std::unique_ptr<DockedWindow> gma3Window;
    std::unique_ptr<DockedWindow> captureWindow;
    std::unique_ptr<DockedWindow> visibilityWindow;
    std::unique_ptr<capture::CaptureController> capture;
    std::unique_ptr<ui::CaptureOverlay> captureOverlay;

    int commandId = 0;
    int syncCommandId = 0;
    int captureCommandId = 0;
    int visibilityCommandId = 0;
    int manualCommandId = 0;
    int aboutCommandId = 0;
    int addCueCommandId = 0;
    int insertCueCommandId = 0;
    int armCommandId = 0;

    // No action has a default key: key flags and key code stay 0.
    gaccel_register_t accelerator{};
    gaccel_register_t syncAccelerator{};
    gaccel_register_t captureAccelerator{};
    gaccel_register_t visibilityAccelerator{};
    gaccel_register_t manualAccelerator{};
    gaccel_register_t aboutAccelerator{};
    gaccel_register_t addCueAccelerator{};
    gaccel_register_t insertCueAccelerator{};
    gaccel_register_t armAccelerator{};
    accelerator_register_t keyboardHook{};

    // From the end of start-up to the start of shutdown.
    bool started = false;
    // Counts start-ups and shutdowns: a deferred opening left queued by an earlier run does nothing.
    int session = 0;
};

HostState& state();

// The nine actions in registration order: command name, description in REAPER's action list,
// and where their command id and accelerator record live.
struct Action
{
    const char* name;
    const char* description;
    int HostState::*commandId;
    gaccel_register_t HostState::*accelerator;
};
extern const std::array<Action, 9> actions;
} // namespace tvrn::host
