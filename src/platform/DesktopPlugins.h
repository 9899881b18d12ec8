#pragma once

/// Registers the desktop stand-ins for the Java classes the app calls: the activity (files
/// directory, package name, intent, moving to the background, starting activities), Android's
/// Build and Environment, and the native utility plug-ins (permissions, insets, shared
/// preferences, databases, the process killer, the nickname dialog).
class DesktopPlugins {
  public:
    static void Install();
};
