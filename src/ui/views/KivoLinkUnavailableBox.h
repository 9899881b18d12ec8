#pragma once
#include <string>
#include <string_view>

class KivoMessageBoxController;

/// The box that says a page or a mail could not be opened because no program for it could be
/// started, and gives the address (or, for a shipped page, the file) to open by hand.
class KivoLinkUnavailableBox {
  public:
    /// Shows it for the link; null without a UI manager.
    static KivoMessageBoxController* Show(std::string_view link);
    /// From now on every link the desktop cannot open shows the box.
    static void Install();
    /// What the box gives to open by hand: a file's path, a mail's address, else the link.
    static std::string AddressOf(std::string_view link);
};
