#pragma once

class KivoMessageBoxController;

/// The box that says a photo pick found no file chooser on this computer and waits for a photo dropped on the
/// window; its Cancel ends the pick, and it goes when the pick ends.
class KivoPhotoDropBox {
  public:
    /// Shows it, taking the pick's spinner down; null without a UI manager.
    static KivoMessageBoxController* Show();
    /// Dismisses it when it is shown.
    static void Dismiss();
    /// From now on every pick without a file chooser shows the box.
    static void Install();
};
