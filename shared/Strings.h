/*
 * Defines the program's texts in one macro table and declares the functions that look them up and
 * switch their language. The table takes another macro as its argument, and each expansion picks
 * one part of a line: here the identifiers for StrId and a +1 for the count, in the implementation
 * the keys and the English texts. A new line in the table therefore reaches all of them, in the
 * same position. Callers pass a StrId to tr, which answers from the translation last loaded by
 * setLanguage or in English. The folder settings take effect with the next load and leave the
 * current texts alone.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The one table of translatable texts: one line per text, X(id, "dotted.key", "English text").
// English texts are plain ASCII (line breaks allowed); "%1", "%2" are placeholders the caller fills in.
// clang-format off
#define TVRN_STRING_TABLE(X) \
    X(commonOk, "common.ok", "OK") \
    X(commonYes, "common.yes", "Yes") \
    X(commonNo, "common.no", "No") \
    X(commonNumberInUse, "common.numberInUse", "Number in use") \
    X(commonSelectTrackFirst, "common.selectTrackFirst", "Select a cue list track first.") \
    X(commonClose, "common.close", "Close") \
    X(commonMessage, "common.message", "Message") \
    X(diagnosticsTitle, "diagnostics.title", "Diagnostics") \
    X(cueNumberAdjusted, "cue.numberAdjusted", "Cue number changed") \
    X(commonInvalidNumber, "common.invalidNumber", "Enter a valid number.") \
    X(commonCancel, "common.cancel", "Cancel") \
    X(cueDialogInsert, "insertCue.title", "Insert Cue") \
    X(cueDialogEdit, "editCue.title", "Edit Cue") \
    X(cueDialogCannotAdd, "addCue.cannotAdd", "Can not add Cue") \
    X(cueDialogSelectTrack, "addCue.selectTrack", "Select a Tavrin track to add cues to.") \
    X(cueDialogCannotEdit, "editCue.cannotEdit", "Can not edit Cue") \
    X(deleteTimecodeTitleOne, "deleteTimecode.title.one", "Delete timecode") \
    X(deleteTimecodeTitleMany, "deleteTimecode.title.many", "Delete timecodes") \
    X(deleteTimecodesConfirm, "deleteTimecode.confirm", "Delete") \
    X(deleteTimecodeQuestionOne, "deleteTimecode.question.one", "This deletes the timecode together with everything inside it.") \
    X(deleteTimecodeQuestionMany, "deleteTimecode.question.many", "This deletes these timecodes together with everything inside them.") \
    X(deleteTimecodeUnnamed, "deleteTimecode.unnamed", "Timecode") \
    X(deleteTimecodeNumbered, "deleteTimecode.numbered", "%1 (No. %2)") \
    X(deleteTimecodeNoTracks, "deleteTimecode.noTracks", "No tracks inside") \
    X(deleteTimecodeTrackCountOne, "deleteTimecode.trackCount.one", "1 track") \
    X(deleteTimecodeTrackCountMany, "deleteTimecode.trackCount.many", "%1 tracks") \
    X(deleteTimecodeCueCountMany, "deleteTimecode.cueCount.many", "%1 cues") \
    X(deleteTimecodeMore, "deleteTimecode.more", "and %1 more") \
    X(renumberCueListsTitle, "renumberCueLists.title", "Renumber CueLists") \
    X(renumberCueListsNumber, "renumberCueLists.number", "Cue List Number") \
    X(renumberCueListsPage, "renumberCueLists.page", "Page") \
    X(renumberCueListsExecutor, "renumberCueLists.executor", "Executor") \
    X(renumberCueListsTimecode, "renumberCueLists.timecode", "Timecode") \
    X(renumberCueListsAutoIncrement, "renumberCueLists.autoIncrement", "Auto increment") \
    X(renumberCueListsSetToSelection, "renumberCueLists.setToSelection", "Set to Selection") \
    X(renumberCueListsUnnamed, "renumberCueLists.unnamed", "(unnamed)") \
    X(moveMarkersTitle, "moveMarkers.title", "Move Markers") \
    X(moveMarkersScope, "moveMarkers.scope", "Move") \
    X(moveMarkersAll, "moveMarkers.all", "All Markers") \
    X(moveMarkersSelected, "moveMarkers.selected", "Selected Markers") \
    X(moveMarkersInRegion, "moveMarkers.inRegion", "Markers in Region") \
    X(moveMarkersRegion, "moveMarkers.region", "Region") \
    X(moveMarkersOffset, "moveMarkers.offset", "Offset in Sec") \
    X(moveMarkersNoRegion, "moveMarkers.noRegion", "Create a region first") \
    X(moveMarkersNoTimeSelection, "moveMarkers.noTimeSelection", "There is no time selection in the arrange view.") \
    X(convertMarkersToCuesTitle, "convertMarkers.toCues.title", "Convert Markers into Cues") \
    X(convertMarkersToMarkersTitle, "convertMarkers.toMarkers.title", "Convert Cues into Markers") \
    X(convertMarkersCueList, "convertMarkers.cueList", "Cue List") \
    X(convertMarkersRange, "convertMarkers.range", "Region") \
    X(convertMarkersWholeProject, "convertMarkers.wholeProject", "Whole project") \
    X(convertMarkersRegion, "convertMarkers.region", "Region") \
    X(convertMarkersReplace, "convertMarkers.replace", "Remove existing cues") \
    X(convertMarkersConvert, "convertMarkers.convert", "Convert") \
    X(convertMarkersNoCueLists, "convertMarkers.noCueLists", "The project has no cue list tracks.") \
    X(timecodeTitle, "timecode.title", "Timecode") \
    X(timecodeName, "timecode.name", "Name") \
    X(timecodeNumber, "timecode.number", "Number") \
    X(timecodeFramerate, "timecode.framerate", "Framerate") \
    X(cueDialogCueGone, "editCue.cueGone", "This cue is no longer in the project - it may have been deleted or moved to another track.") \
    X(commonNoTimecode, "common.noTimecode", "No Timecode") \
    X(commonApplyEditsTooltip, "common.applyEditsTooltip", "Edits wait for this button. To apply them as soon as you leave a field, turn on Preferences > Cues > Apply edits immediately.") \
    X(cueListAddTrackHeader, "cueList.addTrackHeader", "Add Track") \
    X(cueListUpdateTrackHeader, "cueList.updateTrackHeader", "Update Track") \
    X(cueListUpdateTimecodeHeader, "cueList.updateTimecodeHeader", "Update Timecode") \
    X(cueListTrackName, "cueList.trackName", "Track Name") \
    X(cueListTrackType, "cueList.trackType", "Track Type") \
    X(cueListNumber, "cueList.number", "Cue List Number") \
    X(cueListTimecodeNumber, "cueList.timecodeNumber", "Timecode Number") \
    X(cueListPage, "cueList.page", "Cue List Page") \
    X(cueListExecutor, "cueList.executor", "Cue List Executor") \
    X(cueListTimecode, "cueList.timecode", "Timecode") \
    X(cueListAddTrack, "cueList.addTrack", "Add Track") \
    X(cueListUpdateCueList, "cueList.updateCueList", "Update Cue List") \
    X(cueListSharedSequence, "cueList.sharedSequence", "Shared sequence - also runs in timecode") \
    X(cueListSharedSequenceDetail, "cueList.sharedSequenceDetail", "Cue names, numbers and fades are shared; the times belong to each timecode.") \
    X(cueListTypeCueList, "cueList.type.cueList", "Cue List") \
    X(cueListTypeFlash, "cueList.type.flash", "Flash Button") \
    X(cueListTypeTemp, "cueList.type.temp", "Temp Button") \
    X(cueListTypeGo, "cueList.type.go", "Go Button") \
    X(cueListTypeTop, "cueList.type.top", "Top Button") \
    X(cueListTypeTopRelease, "cueList.type.topRelease", "Top + Release") \
    X(cueListTypeVideo, "cueList.type.video", "Video") \
    X(cueListTypeCommands, "cueList.type.commands", "Commands") \
    X(cueListTypeTimecode, "cueList.type.timecode", "Timecode") \
    X(cueListFramerate, "cueList.framerate", "Framerate") \
    X(cueLinkedMakeOwn, "cue.linkedMakeOwn", "Linked to Cue %1 - Make Own") \
    X(cueLinkedMakeOwnTooltip, "cue.linkedMakeOwnTooltip", "This cue fires cue %1 again, which first runs at %2, so its number is cue %1's and cannot be set here. Name and fade belong to cue %1 as well. Click to give this cue the next free number and make it a cue of its own.") \
    X(cueCopyMakeOwn, "cue.copyMakeOwn", "Copy of Cue %1 - Make Own") \
    X(cueCopyMakeOwnTooltip, "cue.copyMakeOwnTooltip", "A copy of cue %1 from a duplicated track; it waits for a number of its own. Click to give it the next free number here.") \
    X(cueAddHeader, "cue.addHeader", "Add CueList Cue") \
    X(cueUpdateHeader, "cue.updateHeader", "Update CueList Cue") \
    X(cueName, "cue.name", "Cue Name") \
    X(cueNumber, "cue.number", "Cue Number") \
    X(cueFadeTime, "cue.fadeTime", "Fade Time") \
    X(cueLength, "cue.length", "Length") \
    X(cueAdd, "cue.add", "Add CueList Cue") \
    X(cueInsertNew, "cue.insertNew", "Insert New Cue") \
    X(cueUpdate, "cue.update", "Update CueList Cue") \
    X(cueAction, "cue.action", "Action") \
    X(cueEndAction, "cue.endAction", "End Action") \
    X(cueTargetCue, "cue.targetCue", "Target Cue") \
    X(cueTargetTooltip, "cue.targetTooltip", "Target cue in the list's sequence; only used by Goto, Load, Go+, Go-, Top, On, Kill, >>> and <<<.") \
    X(cueTargetIgnoredTooltip, "cue.targetIgnoredTooltip", "The console ignores a target cue for this action.") \
    X(cueTargetNone, "cue.targetNone", "None") \
    X(cuePendingOnConsole, "cue.pendingOnConsole", "Not on the console yet. The change goes over with the next sync.") \
    X(cueNumberAdjustedKeep, "cue.numberAdjusted.keep", "Keep this change? Choose No to undo it.") \
    X(cueCopiesMarked, "cue.copiesMarked", "The duplicated track is a cue list of its own now, with the next free sequence number and executor.") \
    X(commandTypeBound, "command.typeBound", "This list is already on the console, so its type can't be changed to or from \"Commands\" there; create a new list instead.") \
    X(commandTypeBoundTitle, "command.typeBoundTitle", "Type can't be changed") \
    X(renumberCuesStepTooCoarse, "renumberCues.stepTooCoarse", "Cue numbers do not fit") \
    X(renumberCuesStepTooCoarseQuestion, "renumberCues.stepTooCoarse.question", "Try again with a step of") \
    X(renumberCuesTitle, "renumberCues.title", "Renumber Cues") \
    X(renumberCuesCueList, "renumberCues.cueList", "Cue List") \
    X(renumberCuesFirstNumber, "renumberCues.firstNumber", "First Cue Number") \
    X(renumberCuesRenumber, "renumberCues.renumber", "Renumber") \
    X(renumberCuesStep, "renumberCues.step", "Step") \
    X(renumberCuesScope, "renumberCues.scope", "Renumber") \
    X(renumberCuesScopeAll, "renumberCues.scope.all", "All cues on the cue list") \
    X(renumberCuesScopeTimeSelection, "renumberCues.scope.timeSelection", "Cues in the time selection") \
    X(renumberCuesScopeRegion, "renumberCues.scope.region", "Cues in the region at the cursor") \
    X(renumberCuesScopeSelected, "renumberCues.scope.selected", "Selected cues") \
    X(renumberCuesNoTimeSelection, "renumberCues.noTimeSelection", "There is no time selection in the arrange view.") \
    X(renumberCuesNoRegion, "renumberCues.noRegion", "The edit cursor is not inside a region.") \
    X(renumberCuesNoCueLists, "renumberCues.noCueLists", "The project has no cue list tracks.") \
    X(renumberCuesCountAll, "renumberCues.count.all", "%1 cue(s) on this cue list") \
    X(renumberCuesCountTimeSelection, "renumberCues.count.timeSelection", "%1 of %2 cue(s) in the time selection") \
    X(renumberCuesCountRegion, "renumberCues.count.region", "%1 of %2 cue(s) in region '%3'") \
    X(renumberCuesCountSelected, "renumberCues.count.selected", "%1 of %2 cue(s) selected") \
    X(trackVisibilityShowAll, "trackVisibility.showAll", "Show All") \
    X(trackVisibilityHideAll, "trackVisibility.hideAll", "Hide All") \
    X(trackVisibilityShowAtTime, "trackVisibility.showAtTime", "Show All at Current Time") \
    X(trackVisibilityShowAtTimeTooltip, "trackVisibility.showAtTimeTooltip", "Shows the tracks with content at the play position (the edit cursor while stopped) and hides the rest. A timecode counts from its earliest event to its latest, with all its tracks.") \
    X(trackVisibilityEmpty, "trackVisibility.empty", "No tracks in this project.") \
    X(aboutEdition, "about.edition", "REAPER Extension %1") \
    X(shortcutClear, "shortcut.clear", "Clear") \
    X(shortcutPressAKey, "shortcut.pressAKey", "press a key...") \
    X(shortcutNotAssigned, "shortcut.notAssigned", "not assigned") \
    X(preferencesTitle, "preferences.title", "Tavrin Preferences") \
    X(preferencesSectionCues, "preferences.section.cues", "Cues") \
    X(preferencesSectionCapture, "preferences.section.capture", "Live Capture") \
    X(preferencesTriggerForCueLists, "preferences.triggerForCueLists", "Trigger for Cue Lists") \
    X(preferencesDefaultCueLength, "preferences.defaultCueLength", "Default Event Length") \
    X(preferencesAutoApplyEdits, "preferences.autoApplyEdits", "Apply edits immediately (no Update button)") \
    X(preferencesAutoApplyEditsTooltip, "preferences.autoApplyEditsTooltip", "On: every field is written to the cue as you leave it. Off: changes are written with the Update button or Return.") \
    X(preferencesPastedCue, "preferences.pastedCue", "%1+V on the Same List") \
    X(preferencesPastedCueOwnNumber, "preferences.pastedCueOwnNumber", "New Cue, Next Free Number") \
    X(preferencesPastedCueReference, "preferences.pastedCueReference", "Fires the Original Again (#ref)") \
    X(preferencesPastedOwnNumberTooltip, "preferences.pastedOwnNumberTooltip", "What a cue copied and pasted with %1+V on the same cue list becomes; %2+V makes the other. New Cue: it gets the next free number and is a cue of its own. Fires the Original Again: it keeps the number and is tagged #ref - a second event that fires the same cue on the console, with its name and fade. A cue pasted on another cue list is always a new cue there.") \
    X(preferencesCaptureUndo, "preferences.captureUndo", "Undo") \
    X(preferencesCaptureUndoPerEvent, "preferences.captureUndo.perEvent", "One step per event") \
    X(preferencesCaptureUndoPerTake, "preferences.captureUndo.perTake", "One step for the whole take") \
    X(preferencesShortcutAddCue, "preferences.shortcutAddCue", "Add Cue") \
    X(preferencesShortcutArm, "preferences.shortcutArm", "Arm Capture") \
    X(preferencesShortcutTap, "preferences.shortcutTap", "Tap Cue") \
    X(captureLabelsTitle, "capture.labels.title", "Capture Labels") \
    X(captureLabelsMessage, "capture.labels.message", "One label per line. A pattern key on a cue list or video list stamps the chosen one onto the cue it creates.") \
    X(captureLabelsImport, "capture.labels.import", "Import...") \
    X(captureLabelsExport, "capture.labels.export", "Export...") \
    X(captureLabelsCouldNotWrite, "capture.labels.couldNotWrite", "Could not write ") \
    X(projectConverted, "project.converted", "Converted this project from format %1 to %2. Save it to keep the conversion.") \
    X(timecodeRemovedExternally, "timecode.removedExternally", "A timecode was removed with its folder track; its sequences are now top-level tracks") \
    X(timecodeFolderMigrated, "timecode.folderMigrated", "Gave a timecode from an older project its own folder track") \
    X(timecodeItemsRemoved, "timecode.itemsRemoved", "Removed an item from a timecode track - it can only hold sequences") \
    X(cueShifted, "cue.shifted", "Moved a cue one frame on: another cue of its track was already at that place") \
    X(menuFile, "menu.file", "File") \
    X(menuCues, "menu.cues", "Cues") \
    X(menuMarkers, "menu.markers", "Markers") \
    X(menuView, "menu.view", "View") \
    X(menuHelp, "menu.help", "Help") \
    X(menuFileTimecode, "menu.file.timecode", "Timecode") \
    X(menuFileRenumberCueLists, "menu.file.renumberCueLists", "Renumber CueLists") \
    X(menuFileImport, "menu.file.import", "Import") \
    X(menuFileExport, "menu.file.export", "Export") \
    X(menuFilePreferences, "menu.file.preferences", "Preferences") \
    X(addCueTitle, "addCue.title", "Add Cue") \
    X(menuCuesRenumberCues, "menu.cues.renumberCues", "Renumber Cues") \
    X(menuCuesQuantize, "menu.cues.quantize", "Quantize Selected Cues") \
    X(menuMarkersMove, "menu.markers.move", "Move Markers") \
    X(menuMarkersToCues, "menu.markers.toCues", "Convert Markers into Cues") \
    X(menuMarkersFromCues, "menu.markers.fromCues", "Convert Cues into Markers") \
    X(menuViewGma3Sync, "menu.view.gma3Sync", "grandMA3 Sync") \
    X(menuViewLiveCapture, "menu.view.liveCapture", "Live Capture") \
    X(trackVisibilityTitle, "trackVisibility.title", "Track Visibility") \
    X(menuHelpManual, "menu.help.manual", "Online Manual") \
    X(menuHelpAbout, "menu.help.about", "About") \
    X(viewHeader, "view.header", "View") \
    X(viewFilter, "view.filter", "Filter") \
    X(viewClock, "view.clock", "Clock") \
    X(viewFilterInRegion, "view.filter.inRegion", "Only Cue Lists in Region") \
    X(viewFilterAll, "view.filter.all", "All Cue Lists") \
    X(viewFilterForTimecode, "view.filter.forTimecode", "Only Cue Lists for Timecode") \
    X(viewClockRegion, "view.clock.region", "Region Time") \
    X(viewClockProject, "view.clock.project", "Project Time") \
    X(viewClockTimecode, "view.clock.timecode", "Timecode") \
    X(viewFramerate, "view.framerate", "Framerate") \
    X(viewNoRegion, "view.noRegion", "No Region at Cursor Position") \
    X(captureSlotUnassigned, "capture.slotUnassigned", "(no sequence)") \
    X(captureSlotSelected, "capture.slotSelected", "Selected sequence") \
    X(captureSlotTopLevel, "capture.slotTopLevel", "Top Level") \
    X(captureSectionArm, "capture.section.arm", "Capture") \
    X(captureSectionPattern, "capture.section.pattern", "Pattern Record") \
    X(captureArm, "capture.arm", "Arm Keyboard") \
    X(captureDisarm, "capture.disarm", "Disarm Keyboard") \
    X(captureArmedWarning, "capture.armedWarning", "Armed - the keys below are taken from REAPER until you disarm.") \
    X(captureDisarmedHint, "capture.disarmedHint", "Disarmed - REAPER keeps every shortcut. Arm to capture in time.") \
    X(captureTapButton, "capture.tapButton", "Tap Cue on Selected Track") \
    X(capturePatternHint, "capture.patternHint", "Each key drops a cue on its sequence at the play position - no dialog.\nCue lists and video lists take a label instead of a length.") \
    X(captureShortcutsInPreferences, "capture.shortcutsInPreferences", "Change the tap and arm keys in File > Preferences.") \
    X(captureReady, "capture.ready", "Ready.") \
    X(captureLabelsButton, "capture.labels.button", "Labels...") \
    X(captureAutoQuantize, "capture.autoQuantize", "Auto quantize every recorded event to the grid") \
    X(captureOverlayBanner, "capture.overlayBanner", "TAVRIN - LIVE CAPTURE ARMED") \
    X(captureOverlayStop, "capture.overlayStop", "%1 to stop") \
    X(deleteTimecodeCueCountOne, "deleteTimecode.cueCount.one", "1 cue") \
    X(ltcTitle, "ltc.title", "LTC Reader") \
    X(ltcChannel, "ltc.channel", "Channel") \
    X(ltcLocked, "ltc.locked", "LTC locked") \
    X(ltcWaiting, "ltc.waiting", "Waiting for LTC") \
    X(ltcMonoInput, "ltc.monoInput", "Mono input") \
    X(ltcReadingLeft, "ltc.readingLeft", "Reading the left channel") \
    X(ltcReadingRight, "ltc.readingRight", "Reading the right channel") \
    X(ltcAutoSearching, "ltc.autoSearching", "Auto: looking for timecode on both channels") \
    X(ltcAutoFoundLeft, "ltc.autoFoundLeft", "Auto: timecode found on the left channel") \
    X(ltcAutoFoundRight, "ltc.autoFoundRight", "Auto: timecode found on the right channel") \
    X(ltcFrameRate, "ltc.frameRate", "%1 fps, set in the Tavrin Clock view") \
    X(gma3SyncEditorOwnsShow, "gma3Sync.editorOwnsShow", "This grandMA3 show is currently being synced from the Tavrin timeline editor (%1). Disconnect it there or sync from the editor.") \
    X(gma3SyncEditorOwnsShowUnnamed, "gma3Sync.editorOwnsShowUnnamed", "This grandMA3 show is currently being synced from the Tavrin timeline editor. Disconnect it there or sync from the editor.") \
    X(gma3SyncConnectConsole, "gma3Sync.connectConsole", "Connect Console...") \
    X(gma3SyncDisconnectConsole, "gma3Sync.disconnectConsole", "Disconnect") \
    X(gma3SyncHelpButton, "gma3Sync.helpButton", "?") \
    X(gma3SyncHelpMessage, "gma3Sync.helpMessage", "1. Start grandMA3 onPC or the console and load a show.\n2. Import the plug-in \"Tavrin.xml\" into the plug-in pool\n    and run it once. It keeps listening in the background.\n3. Start the Tavrin app on this computer.\n4. Click Connect Console..., choose the console and click Connect.\n\nConsole and computer have to be on the same network.\nonPC on this computer is found as well.") \
    X(gma3SyncHelpTitle, "gma3Sync.helpTitle", "Connecting REAPER to grandMA3") \
    X(gma3SyncReaperToGma3, "gma3Sync.reaperToGma3", "REAPER -> Console") \
    X(gma3SyncGma3ToReaper, "gma3Sync.gma3ToReaper", "Console -> REAPER...") \
    X(gma3SyncStartAutomatic, "gma3Sync.startAutomatic", "Sync automatically") \
    X(gma3SyncMore, "gma3Sync.more", "More...") \
    X(gma3SyncCancel, "gma3Sync.cancel", "Cancel") \
    X(gma3SyncKeepReaper, "gma3Sync.keepReaper", "Resolve: Keep REAPER") \
    X(gma3SyncSendLeftovers, "gma3Sync.sendLeftovers", "Send to grandMA3") \
    X(gma3SyncKeepGma3, "gma3Sync.keepGma3", "Resolve: Keep grandMA3") \
    X(gma3SyncSectionConsole, "gma3Sync.sectionConsole", "Console") \
    X(gma3SyncSectionSync, "gma3Sync.sectionSync", "Synchronise") \
    X(gma3SyncSectionLeftAfterPull, "gma3Sync.sectionLeftAfterPull", "Only in REAPER") \
    X(gma3SyncSectionDiffersOnStart, "gma3Sync.sectionDiffersOnStart", "Before automatic sync starts") \
    X(gma3SyncSectionConflict, "gma3Sync.sectionConflict", "Conflict") \
    X(gma3SyncIdle, "gma3Sync.idle", "Ready.") \
    X(gma3SyncConsoleLocal, "gma3Sync.consoleLocal", "this computer (127.0.0.1)") \
    X(gma3SyncConsoleNone, "gma3Sync.consoleNone", "not set") \
    X(gma3SyncConsole, "gma3Sync.console", "Console:") \
    X(gma3SyncConsoleDisconnected, "gma3Sync.consoleDisconnected", "disconnected - click Connect Console...") \
    X(gma3SyncConsoleNotConnected, "gma3Sync.consoleNotConnected", "not connected yet - click Connect Console...") \
    X(gma3SyncConsoleFoundUnlinked, "gma3Sync.consoleFoundUnlinked", "found, not connected yet") \
    X(gma3SyncConsoleChecking, "gma3Sync.consoleChecking", "checking...") \
    X(gma3SyncConsoleNotAnswering, "gma3Sync.consoleNotAnswering", "TVRN plug-in not answering") \
    X(gma3SyncDisconnectedResult, "gma3Sync.disconnectedResult", "Disconnected from the console. Nothing is sent until you connect again.") \
    X(gma3SyncConnectedResult, "gma3Sync.connectedResult", "Connected to the console.") \
    X(gma3SyncProject, "gma3Sync.project", "Project:") \
    X(gma3SyncProjectOtherShow, "gma3Sync.projectOtherShow", "the console has a different show loaded - syncing is blocked") \
    X(gma3SyncProjectLinkedTo, "gma3Sync.projectLinkedTo", "linked to show ") \
    X(gma3SyncProjectLinked, "gma3Sync.projectLinked", "linked to the loaded show") \
    X(gma3SyncProjectUnlinkedNamed, "gma3Sync.projectUnlinkedNamed", "not linked yet - the next sync (either direction or automatic) links it to ") \
    X(gma3SyncProjectUnlinked, "gma3Sync.projectUnlinked", "not linked yet - the next sync links it to the show loaded on the console") \
    X(gma3SyncShowNone, "gma3Sync.showNone", "not bound") \
    X(gma3SyncAutomaticSync, "gma3Sync.automaticSync", "Automatic sync:") \
    X(gma3SyncStatusOff, "gma3Sync.statusOff", "off") \
    X(gma3SyncShortWaitingForAnswer, "gma3Sync.shortWaitingForAnswer", "waiting for your answer") \
    X(gma3SyncStatusBlockedByEditor, "gma3Sync.statusBlockedByEditor", "off - the timeline editor syncs this show") \
    X(gma3SyncRunning, "gma3Sync.running", "Running: ") \
    X(gma3SyncWaitingForConsole, "gma3Sync.waitingForConsole", "waiting for the console. If a dialog is open there, answer it.") \
    X(gma3SyncCancelRequested, "gma3Sync.cancelRequested", "Stopping after the current step...") \
    X(gma3SyncNotAvailable, "gma3Sync.notAvailable", "Automatic sync is not available in this build yet.") \
    X(gma3SyncBusy, "gma3Sync.busy", "Another synchronisation is still running.") \
    X(gma3SyncShowCopyMessage, "gma3Sync.showCopyMessage", "The console has a show loaded that holds every sequence and timecode this project is linked to - most likely its show, saved under a new name.\n\nLink this project to the loaded show and go on with it there?") \
    X(gma3SyncShowCopyTitle, "gma3Sync.showCopyTitle", "Show Saved Under a New Name?") \
    X(gma3SyncShowMismatchMessage, "gma3Sync.showMismatchMessage", "The console has a different show loaded than the one this project is linked to.\n\nLink this project to the loaded show and continue?") \
    X(gma3SyncShowMismatchTitle, "gma3Sync.showMismatchTitle", "Different Show Loaded") \
    X(gma3SyncNothingToPull, "gma3Sync.nothingToPull", "The console has no timecode with tracks to bring into this project.") \
    X(gma3ImportNothingChosen, "gma3Import.nothingChosen", "Cancelled - nothing was changed.") \
    X(gma3SyncLinkShow, "gma3Sync.linkShow", "Link Project to the Loaded Show") \
    X(gma3SyncUnlinkShow, "gma3Sync.unlinkShow", "Unlink Project from Its Show") \
    X(gma3SyncTakeOverShow, "gma3Sync.takeOverShow", "Make This Project the Show's Owner...") \
    X(gma3SyncFullReplaceGma3, "gma3Sync.fullReplaceGma3", "Replace Console Content with REAPER's...") \
    X(gma3SyncFullReplaceReaper, "gma3Sync.fullReplaceReaper", "Replace REAPER Content with the Console's...") \
    X(gma3SyncConfirmReplaceGma3, "gma3Sync.confirmReplaceGma3", "Replace the bound grandMA3 structure with the complete REAPER project?\n\nSequences, cues, assignments and timecode events managed by TVRN will be replaced.") \
    X(gma3SyncConfirmReplaceGma3Title, "gma3Sync.confirmReplaceGma3.title", "Replace grandMA3 from REAPER") \
    X(gma3SyncConfirmReplaceReaper, "gma3Sync.confirmReplaceReaper", "Replace all TVRN tracks and timecodes in the current REAPER project from grandMA3?\n\nThe operation uses one REAPER Undo block, but existing TVRN items will be replaced.") \
    X(gma3SyncConfirmReplaceReaperTitle, "gma3Sync.confirmReplaceReaper.title", "Replace REAPER from grandMA3") \
    X(gma3SyncCheckConsole, "gma3Sync.checkConsole", "Check Console Now") \
    X(gma3SyncPairingKey, "gma3Sync.pairingKey", "Pairing Key...") \
    X(gma3SyncSetPairingKey, "gma3Sync.setPairingKey", "Set Key at Console...") \
    X(gma3SyncConfirmCueChangesDeclined, "gma3Sync.confirmCueChangesDeclined", "Nothing that already exists on the console was changed") \
    X(gma3SyncThisComputer, "gma3Sync.thisComputer", "this computer") \
    X(gma3SyncConsoleLoopback, "gma3Sync.consoleLoopback", "local only") \
    X(gma3SyncConsoleShow, "gma3Sync.consoleShow", "show") \
    X(gma3SyncConsoleNoShow, "gma3Sync.consoleNoShow", "no show") \
    X(gma3SyncConsoleCaption, "gma3Sync.consoleCaption", "%show%  -  %user%  -  %where%") \
    X(gma3SyncConsoleUser, "gma3Sync.consoleUser", "user %user%") \
    X(gma3SyncConsoleCaptionNoUser, "gma3Sync.consoleCaptionNoUser", "%show%  -  %where%") \
    X(gma3SyncStartDeclined, "gma3Sync.startDeclined", "Automatic sync stays off - the first sync did not finish.") \
    X(gma3SyncPairingKeyTitle, "gma3Sync.pairingKeyTitle", "Pairing Key") \
    X(gma3SyncPairingKeyMessage, "gma3Sync.pairingKeyMessage", "Enter the key shown in the plug-in's start window at the console (4 digits). Without it the console only answers status requests. Leave empty to remove the stored key.") \
    X(gma3SyncPairingKeyNewMessage, "gma3Sync.pairingKeyNewMessage", "Choose a new pairing key (1-32 letters or digits, e.g. 4 digits). The console takes it over at once; it is saved here as well.") \
    X(gma3SyncPairingKeyField, "gma3Sync.pairingKeyField", "Key") \
    X(gma3SyncPairingKeySaved, "gma3Sync.pairingKeySaved", "Pairing key saved.") \
    X(gma3SyncPairingKeyRemoved, "gma3Sync.pairingKeyRemoved", "Pairing key removed.") \
    X(gma3SyncStartMessageNamed, "gma3Sync.startMessageNamed", "This project has not been synchronised with the show \"%show%\" yet.\nWhich side should be taken over first?") \
    X(gma3SyncStartMessage, "gma3Sync.startMessage", "This project has not been synchronised with the console's show yet.\nWhich side should be taken over first?") \
    X(gma3SyncStartReaper, "gma3Sync.startReaper", "REAPER -> Console  -  send REAPER's cues to the console") \
    X(gma3SyncStartConsole, "gma3Sync.startConsole", "Console -> REAPER  -  choose timecodes on the console and import them") \
    X(gma3SyncStartAutomaticAfter, "gma3Sync.startAutomaticAfter", "Then keep both in sync automatically") \
    X(gma3SyncStartTitle, "gma3Sync.startTitle", "Start Synchronising") \
    X(gma3SyncStartConfirm, "gma3Sync.startConfirm", "Start") \
    X(gma3SyncStartLater, "gma3Sync.startLater", "Later") \
    X(gma3ImportPrompt, "gma3Import.prompt", "Timecodes already in the project are updated and completed on every sync. Tick further timecodes to add them with all their tracks. Tracks without events come in as empty cue lists.") \
    X(gma3ImportColumnNumber, "gma3Import.column.number", "No.") \
    X(gma3ImportColumnTimecode, "gma3Import.column.timecode", "Timecode") \
    X(gma3ImportColumnTracks, "gma3Import.column.tracks", "Tracks") \
    X(gma3ImportColumnInReaper, "gma3Import.column.inReaper", "In REAPER") \
    X(gma3ImportColumnNew, "gma3Import.column.new", "New") \
    X(gma3ImportColumnOwner, "gma3Import.column.owner", "Belongs to project") \
    X(gma3ImportInProject, "gma3Import.inProject", "(in project)") \
    X(gma3ImportOwnerTooltip, "gma3Import.ownerTooltip", "Another REAPER project already syncs this timecode. Importing it here lets this project sync it too; the next push from here takes it over.") \
    X(gma3ImportShared, "gma3Import.shared", "%shared% of its sequences already play in timecode %timecodes% - they become shared sequences") \
    X(gma3ImportTitle, "gma3Import.title", "Console -> REAPER") \
    X(gma3ImportConfirm, "gma3Import.confirm", "Sync") \
    X(gma3SyncPairingKeySetAtConsole, "gma3Sync.pairingKeySetAtConsole", "New pairing key set at the console and saved.") \
    X(gma3SyncAlreadyLinked, "gma3Sync.alreadyLinked", "Console set. The project stays linked to its show.") \
    X(gma3SyncConsoleSelected, "gma3Sync.consoleSelected", "Console set to ") \
    X(gma3SyncLinked, "gma3Sync.linked", "Connected - the project is linked to the console's show.") \
    X(gma3SyncLink, "gma3Sync.link", "Connect") \
    X(gma3SyncResolveWhilePlayingTitle, "gma3Sync.resolveWhilePlayingTitle", "REAPER Is Playing") \
    X(gma3SyncResolveWhilePlayingMessage, "gma3Sync.resolveWhilePlayingMessage", "Stop playback first. Either choice changes cues, and changing them while the show runs could skip or fire one at the wrong moment. Nothing has been changed.") \
    X(gma3SyncConfirmSequenceDeleteTitle, "gma3Sync.confirmSequenceDeleteTitle", "Tracks Deleted in REAPER") \
    X(gma3SyncConfirmSequenceDeleteMessage, "gma3Sync.confirmSequenceDeleteMessage", "These tracks were deleted in REAPER. Their sequences still exist on the console, with all their cues:") \
    X(gma3SyncAnswerDeleteSequences, "gma3Sync.answerDeleteSequences", "Delete on Console") \
    X(gma3SyncAnswerKeepSequences, "gma3Sync.answerKeepSequences", "Keep Sequences, Remove Tracks") \
    X(gma3SyncConfirmSequenceKeepMessage, "gma3Sync.confirmSequenceKeepMessage", "These tracks were deleted in REAPER. Their sequences are still used by another track or another project, so they stay on the console:") \
    X(gma3SyncAnswerGoAhead, "gma3Sync.answerGoAhead", "Go Ahead") \
    X(gma3SyncConfirmCueDeleteTitle, "gma3Sync.confirmCueDeleteTitle", "Cues Deleted in REAPER") \
    X(gma3SyncConfirmCueDeleteMessage, "gma3Sync.confirmCueDeleteMessage", "These cues were deleted in REAPER. On the console they still exist and may hold programmed content:") \
    X(gma3SyncAnswerDeleteCues, "gma3Sync.answerDeleteCues", "Delete on Console") \
    X(gma3SyncAnswerKeepCues, "gma3Sync.answerKeepCues", "Keep Cues, Remove Events") \
    X(gma3SyncAdoptSequenceTitle, "gma3Sync.adoptSequenceTitle", "Sequences Already on the Console") \
    X(gma3SyncAdoptSequenceMessage, "gma3Sync.adoptSequenceMessage", "These REAPER tracks point at sequences the console already has - a cue list copied there, for instance:") \
    X(gma3SyncAnswerLinkTracks, "gma3Sync.answerLinkTracks", "Link Tracks") \
    X(gma3SyncAnswerLeaveUnlinked, "gma3Sync.answerLeaveUnlinked", "Leave Unlinked") \
    X(gma3SyncConfirmCueChangesTitle, "gma3Sync.confirmCueChangesTitle", "Change Existing Cues?") \
    X(gma3SyncConfirmCueChangesMessage, "gma3Sync.confirmCueChangesMessage", "These cues already exist on the console and are not linked to the REAPER item that would change them. Everything else has been synced.\n\nApply these changes on the console?") \
    X(gma3SyncAnswerChangeCues, "gma3Sync.answerChangeCues", "Change on Console") \
    X(gma3SyncAnswerUpdateReaper, "gma3Sync.answerUpdateReaper", "Update REAPER") \
    X(gma3SyncAnswerLeaveCues, "gma3Sync.answerLeaveCues", "Leave as They Are") \
    X(gma3SyncDiffColumnTimecode, "gma3Sync.diffColumnTimecode", "Timecode") \
    X(gma3SyncDiffColumnSequence, "gma3Sync.diffColumnSequence", "Sequence") \
    X(gma3SyncDiffColumnCue, "gma3Sync.diffColumnCue", "Cue") \
    X(gma3SyncDiffColumnReaper, "gma3Sync.diffColumnReaper", "REAPER") \
    X(gma3SyncDiffColumnConsole, "gma3Sync.diffColumnConsole", "grandMA3") \
    X(gma3SyncConfirmPushTitle, "gma3Sync.confirmPushTitle", "Push to the Console?") \
    X(gma3SyncConfirmPushMessage, "gma3Sync.confirmPushMessage", "Nothing has been sent yet. Before this push overwrites anything on the console:") \
    X(gma3SyncAnswerPush, "gma3Sync.answerPush", "Push to Console") \
    X(gma3SyncPushOtherProject, "gma3Sync.pushOtherProject", "This belongs to another REAPER project. Take it over for this project? The push then overwrites it from this project, and from then on it belongs here.") \
    X(gma3SyncPushOtherProjectEditor, "gma3Sync.pushOtherProjectEditor", "This belongs to the timeline editor project in the Tavrin app. Take it over for this project? The push then overwrites it from this project, and from then on it belongs here.") \
    X(gma3SyncPushOtherProjectMixed, "gma3Sync.pushOtherProjectMixed", "This belongs to other REAPER projects and to the timeline editor project in the Tavrin app. Take it over for this project? The push then overwrites it from this project, and from then on it belongs here.") \
    X(gma3SyncPushOtherProjectAll, "gma3Sync.pushOtherProjectAll", "This belongs to another REAPER project. Take it over for this project? Take Over All overwrites all of it from this project; Changed Only overwrites only what was changed here. From then on it belongs here.") \
    X(gma3SyncPushOtherProjectAllEditor, "gma3Sync.pushOtherProjectAllEditor", "This belongs to the timeline editor project in the Tavrin app. Take it over for this project? Take Over All overwrites all of it from this project; Changed Only overwrites only what was changed here. From then on it belongs here.") \
    X(gma3SyncPushOtherProjectAllMixed, "gma3Sync.pushOtherProjectAllMixed", "This belongs to other REAPER projects and to the timeline editor project in the Tavrin app. Take it over for this project? Take Over All overwrites all of it from this project; Changed Only overwrites only what was changed here. From then on it belongs here.") \
    X(gma3SyncTakeOverQuestionTitle, "gma3Sync.takeOverQuestionTitle", "Belongs to Another Project") \
    X(gma3SyncAnswerTakeOverAll, "gma3Sync.answerTakeOverAll", "Take Over All") \
    X(gma3SyncAnswerTakeOverChanged, "gma3Sync.answerTakeOverChanged", "Changed Only") \
    X(gma3SyncAnswerTakeOver, "gma3Sync.answerTakeOver", "Take Over") \
    X(gma3SyncPushConsoleNewer, "gma3Sync.pushConsoleNewer", "The console was changed since the last sync. The push makes it match REAPER again.") \
    X(gma3SyncPushNewObjects, "gma3Sync.pushNewObjects", "Automatic sync would create these on the console.") \
    X(gma3SyncPushMassMove, "gma3Sync.pushMassMove", "Many timecode events move at once, for example after a tempo change.") \
    X(gma3SyncLeftAfterPullMessage, "gma3Sync.leftAfterPullMessage", "REAPER now has grandMA3's version. REAPER still has content the console does not have - cues that were never sent, or cue tracks the show does not know. Taking grandMA3's version does not delete them.\n\nAutomatic sync can only start when both sides agree. Send them to grandMA3, or replace REAPER with grandMA3: then REAPER's timecodes and cue lists look exactly like the console's, and what is listed below is removed in REAPER (one Undo step). Automatic sync starts after either.") \
    X(gma3SyncDiffersOnStartMessage, "gma3Sync.differsOnStartMessage", "REAPER and grandMA3 are not the same. Automatic sync only carries changes made from now on, so both sides have to agree before it starts - otherwise what was not synchronised yet would stay behind.\n\nKeep REAPER to write REAPER's version to the console, or keep grandMA3 to take the console's version into REAPER. Nothing has been changed yet, and automatic sync stays off until you choose.") \
    X(gma3SyncConflictConsoleRestarted, "gma3Sync.conflictConsoleRestarted", "The console was restarted or its show was loaded again, and its content is not what was last synchronised. It may be an older, saved state of the show.\n\nKeep REAPER to write REAPER's version to the console, or keep grandMA3 to take the console's version into REAPER. Automatic sync is off until you choose.") \
    X(gma3SyncConflictMessage, "gma3Sync.conflictMessage", "REAPER and grandMA3 were both changed since the last synchronisation.\n\nChoose which version should replace the other. Automatic sync is off until you do.") \
    X(gma3SyncRowUseReaper, "gma3Sync.rowUseReaper", "Use REAPER") \
    X(gma3SyncRowUseConsole, "gma3Sync.rowUseConsole", "Use grandMA3") \
    X(gma3SyncRowSendToConsole, "gma3Sync.rowSendToConsole", "Send to grandMA3") \
    X(gma3SyncRowRemoveInReaper, "gma3Sync.rowRemoveInReaper", "Remove in REAPER") \
    X(gma3SyncRowDeleteOnConsole, "gma3Sync.rowDeleteOnConsole", "Delete on grandMA3") \
    X(gma3SyncRowTakeIntoReaper, "gma3Sync.rowTakeIntoReaper", "Take into REAPER") \
    X(gma3SyncRowsLeftAfterPull, "gma3Sync.rowsLeftAfterPull", "REAPER now has grandMA3's version. The entries below exist only in REAPER. Choose for each whether it goes to the console or is removed in REAPER.") \
    X(gma3SyncRowsDiffer, "gma3Sync.rowsDiffer", "REAPER and grandMA3 are not the same, and automatic sync can only start when both sides agree. Choose for each entry which side wins.") \
    X(gma3SyncRowsConflict, "gma3Sync.rowsConflict", "REAPER and grandMA3 were both changed since the last sync. Choose for each entry which side wins.") \
    X(gma3SyncRowsHint, "gma3Sync.rowsHint", "REAPER Wins and grandMA3 Wins set every entry at once. Nothing changes until you click Apply; automatic sync starts after that.") \
    X(gma3SyncDiffersOnStartTitle, "gma3Sync.differsOnStartTitle", "Switch On Automatic Sync") \
    X(gma3SyncConflictTitle, "gma3Sync.conflictTitle", "grandMA3 Automatic Sync Conflict") \
    X(gma3SyncApply, "gma3Sync.apply", "Apply") \
    X(gma3SyncAllReaper, "gma3Sync.allReaper", "REAPER Wins") \
    X(gma3SyncAllConsole, "gma3Sync.allConsole", "grandMA3 Wins") \
    X(gma3SyncConflictDifferences, "gma3Sync.conflictDifferences", "Where they differ:") \
    X(gma3SyncReplaceReaperAnswer, "gma3Sync.replaceReaperAnswer", "Replace REAPER with grandMA3") \
    X(gma3SyncApplyChoices, "gma3Sync.applyChoices", "Apply Choices") \
    X(gma3SyncTakeOverTitle, "gma3Sync.takeOverTitle", "Make This Project the Show's Owner") \
    X(gma3SyncTakeOverNothing, "gma3Sync.takeOverNothing", "Nothing in this show belongs to another REAPER project. This project is already its owner.") \
    X(gma3SyncTakeOverMessage, "gma3Sync.takeOverMessage", "These sequences and timecodes of the show belong to other REAPER projects. This project can take over what it uses itself. What it does not use can be released, so it belongs to no project.\n\nA project that loses something here is asked before it changes it again.") \
    X(gma3SyncTakeOverColumnKind, "gma3Sync.takeOverColumnKind", "Type") \
    X(gma3SyncTakeOverColumnNumber, "gma3Sync.takeOverColumnNumber", "No.") \
    X(gma3SyncTakeOverColumnName, "gma3Sync.takeOverColumnName", "Name") \
    X(gma3SyncTakeOverColumnOwner, "gma3Sync.takeOverColumnOwner", "Belongs to") \
    X(gma3SyncTakeOverColumnUsed, "gma3Sync.takeOverColumnUsed", "Used here") \
    X(gma3SyncTakeOverUsed, "gma3Sync.takeOverUsed", "Take Over What It Uses") \
    X(gma3SyncTakeOverAll, "gma3Sync.takeOverAll", "Take Over and Release the Rest") \
    X(gma3SyncTakeOverDone, "gma3Sync.takeOverDone", "This project now owns what it uses in the show.") \
    X(gma3SyncConnectTitle, "gma3Sync.connectTitle", "Connect Console") \
    X(gma3SyncConnectPrompt, "gma3Sync.connectPrompt", "Which console should this project work with?\nConnecting links the project to the show loaded there.") \
    X(gma3SyncNetwork, "gma3Sync.network", "Network:") \
    X(gma3SyncSearchAgain, "gma3Sync.searchAgain", "Search Again") \
    X(gma3SyncOtherAddress, "gma3Sync.otherAddress", "Other address:") \
    X(gma3SyncAddressHint, "gma3Sync.addressHint", "e.g. 192.168.1.20") \
    X(gma3SyncThisComputerOnly, "gma3Sync.thisComputerOnly", "This computer only") \
    X(gma3SyncScanWaiting, "gma3Sync.scanWaiting", "Searching for consoles ...") \
    X(gma3SyncConnectNoneMessage, "gma3Sync.connectNoneMessage", "No console answered.\nIs onPC or the console running, with the plug-in \"Tavrin\" started?\nA console on another network can be reached by its address.") \
    X(gma3SyncAddressNoAnswer, "gma3Sync.addressNoAnswer", "No console answered at %address%.") \
    X(gma3SyncChooseOne, "gma3Sync.chooseOne", "Choose a console or enter an address.") \
    X(gma3SyncAddressInvalid, "gma3Sync.addressInvalid", "Not an IPv4 address.") \
    X(gma3SyncCheckingAddress, "gma3Sync.checkingAddress", "Checking %address% ...") \
    X(gma3SyncScanning, "gma3Sync.scanning", "Scanning network %range% ...") \
    X(gma3SyncFoundCount, "gma3Sync.foundCount", "Consoles found: %count%") \
    X(gma3NewTimecodeMessage, "gma3NewTimecode.message", "The console has a timecode this project does not have yet:") \
    X(gma3NewTimecodeMessagePlural, "gma3NewTimecode.messagePlural", "The console has timecodes this project does not have yet:") \
    X(gma3NewTimecodeLine, "gma3NewTimecode.line", "%name%: %count% tracks to import") \
    X(gma3NewTimecodeShared, "gma3NewTimecode.shared", ", %shared% of them with sequences already in %timecodes%") \
    X(gma3NewTimecodeSharedNote, "gma3NewTimecode.sharedNote", "A sequence that runs in two timecodes gets a track in each, with that timecode's times. Cue names, numbers and fades exist once on the console, so a change to them on one track is made on the other as well.") \
    X(gma3NewTimecodeQuestion, "gma3NewTimecode.question", "Import into REAPER now? You can also do it later with Console -> REAPER.") \
    X(gma3NewTimecodeTitle, "gma3NewTimecode.title", "New Timecode on the Console") \
    X(gma3NewTimecodeImport, "gma3NewTimecode.import", "Import") \
    X(gma3NewTimecodeLater, "gma3NewTimecode.later", "Not Now") \
    X(gma3NewTimecodeImporting, "gma3NewTimecode.importing", "Import new timecode")

// clang-format on

namespace tvrn::i18n
{
// The texts by fixed index; the order carries no meaning.
enum class StrId : int
{
// Keeps only the identifier, followed by a comma, which an enumeration allows after its last entry
// too. A repeated identifier fails to compile here, whereas a repeated key would not: two texts
// would then share one entry of the translation file.
#define TVRN_STRING_ID(id, key, english) id,
    // Values count up from 0 in table order: commonOk is 0, commonYes 1, commonNo 2. A line
    // inserted or moved shifts the values after it, so anything stored beyond one build should use
    // the key from keyName, not the number. No line may be given an explicit value, since the
    // arrays of keys and English texts are indexed by this number without gaps.
    TVRN_STRING_TABLE(TVRN_STRING_ID)
#undef TVRN_STRING_ID
};

// Ignores its arguments: every table line contributes the same +1, so the count needs no upkeep
// and no extra last entry in StrId.
#define TVRN_STRING_ONE(id, key, english) +1
// Expands to 0 +1 +1 and so on, a compile-time constant. Valid indexes run from 0 to stringCount -
// 1. It sizes the table of translations, limits the loops over all texts and is compared with the
// length of both arrays when the implementation is compiled.
inline constexpr int stringCount = 0 TVRN_STRING_TABLE(TVRN_STRING_ONE);
#undef TVRN_STRING_ONE

// The loaded translation, else the English text; empty for an index outside the table.
juce::String tr(StrId id);
// "" for an index outside the table.
const char* keyName(StrId id);
// The built-in text whatever language is loaded; use tr for what the user is to see. The pointer
// refers to a string literal, so it stays valid for as long as the module is loaded and must not
// be freed. Placeholders come back unfilled, here as in tr: deleteTimecodeNumbered gives "%1 (No.
// %2)", and some texts use named ones such as %show%. A translation has to keep them in the same
// spelling, since nothing here checks that they match.
const char* englishText(StrId id);

// Sets the folder that setLanguage and availableLanguages search, in place of the default one. The
// folder is not checked and nothing is loaded, so call setLanguage afterwards to show texts from
// it. A later setModuleFileLocator discards the setting.
void setTranslationsDirectory(const juce::File& folder);
// By default "Translations" beside the module's own file, determined on first use and kept.
juce::File translationsDirectory();
// How the module's own file is found (the running library by default; empty restores that).
// Forgets a folder determined or set before, so the next use determines it anew.
void setModuleFileLocator(std::function<juce::File()> locator);

// Loads "<code>.json" from the translations folder; "" goes back to English. False leaves the
// current language as it was.
bool setLanguage(const juce::String& code);
// The code given to the last successful setLanguage, or "" for built-in English, which is also the
// state at the start. A failed setLanguage does not change it. It names what is loaded and does
// not say how complete the translation is: texts missing from the file still appear in English.
juce::String currentLanguage();
// Language codes of the "*.json" files in the translations folder, in natural order.
juce::StringArray availableLanguages();
// Every key with its English text, as indented JSON with CR LF line ends.
bool writeTranslationTemplate(const juce::File& file);
} // namespace tvrn::i18n
