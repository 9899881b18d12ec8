#pragma once
#include <functional>

#include "engine/base/Delegate.h"
#include "engine/base/Shared.h"

class Lifetime;
class Texture;

/// The jigsaw section of a won deal's results, on whichever results screen the game shows: the
/// table's own screen, or a game's screen of its own.
namespace kivo_jigsaw_results {

/// What the section needs of the screen that carries it.
struct Screen {
    /// The screen: the build action does nothing once it is gone.
    Lifetime* owner = nullptr;
    /// Shows the section with the puzzle's icon, the build action, the pieces not yet placed and
    /// whether the deal was the day's challenge.
    std::function<void(const Shared<Texture>& icon, const Delegate<void()>& build, int piecesNotPlaced, bool isDaily)>
        configure;
    /// Closes the screen's cross-promotion tray, when it has one.
    std::function<void()> closeCrossPromoTray;
    /// Dismisses the screen, before the board opens.
    std::function<void()> dismiss;
};

/// Whether the active week wants the pieces of the deal just won shown on its results.
bool IsWanted();

/// Configures the section on `screen` when `IsWanted()`, then forgets the pieces awarded, which
/// the section has now shown. Answers whether it configured it.
bool Configure(const Screen& screen, bool isDaily);

}  // namespace kivo_jigsaw_results
