#pragma once
#include <string>

#include "engine/base/Delegate.h"

#include "platform/DesktopNotifications.h"

/// Registers the desktop stand-ins for the Java classes the app calls: the activity (files
/// directory, package name, intent, moving to the background, starting activities), Android's
/// Build and Environment, and the native utility plug-ins (permissions, insets, shared
/// preferences, databases, the process killer, the nickname dialog, the photo picker, local notifications, ad
/// parameters from the settings).
class DesktopPlugins {
  public:
    static void Install();
    /// A file dropped on the window: the photo picker's answer while it waits for one.
    static void OnFileDropped(const std::string& path);
    /// Ends a pick that has waited too long for a dropped file (without a file dialog); true when it did.
    static bool EndStalePick();
    /// Hears true when a pick finds no file dialog and waits for a dropped file, and false when
    /// that pick ends, so that the app can tell the user; the game sets it, tests and tools leave it unset.
    static Multicast<void(bool)>& onAwaitingDrop();
    /// Ends a pick in progress as cancelled.
    static void CancelPick();
    /// The file in the data folder that keeps the scheduled notifications and their channels.
    static constexpr const char* NOTIFICATIONS_FILE = DesktopNotifications::FILE_NAME;
    /// Shows the scheduled notifications whose time has come (by the engine's clock) and moves
    /// repeating ones on; answers how many were shown. The loop calls it about once a second.
    static int ShowDueNotifications();
};
