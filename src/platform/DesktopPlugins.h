#pragma once
#include <string>

/// Registers the desktop stand-ins for the Java classes the app calls: the activity (files
/// directory, package name, intent, moving to the background, starting activities), Android's
/// Build and Environment, and the native utility plug-ins (permissions, insets, shared
/// preferences, databases, the process killer, the nickname dialog, the photo picker).
class DesktopPlugins {
  public:
    static void Install();
    /// A file dropped on the window: the photo picker's answer while it waits for one.
    static void OnFileDropped(const std::string& path);
};
