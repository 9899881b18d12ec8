/*
 * Overrides the base toast manager's questions about where toasts may appear, answering with boxes
 * from the card table, and offers a static shortcut to the game's manager.
 */
#pragma once
#include "ui/views/KivoToastManager.h"

class CorvaneGameManager;

/// The scene's toast manager, with the game's manager at hand.
class CorvaneToastManager : public KivoToastManager {
    CORVANE_OBJECT(CorvaneToastManager, KivoToastManager)
  public:
    static CorvaneGameManager* gm();
    // Adds no condition of its own; the base class alone decides.
    bool CanShowToast() override { return KivoToastManager::CanShowToast(); }
    std::optional<Rect> ToastKeepClearBox() override;
    std::optional<Rect> ToastFloorBox() override;
    std::vector<Rect> TablePieceBoxes() override;
    std::vector<Rect> ToastKeepOffBoxes(int reach) override;

  private:
    static std::vector<Rect> Pieces(bool seats, bool hands, bool tricks);
};
