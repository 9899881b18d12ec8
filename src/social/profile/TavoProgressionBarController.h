#pragma once
#include "ui/progression/KivoProgressionController.h"

class Image;

/// The experience bar whose layouts may carry the user's avatar: popups that close into the
/// bar fly towards that picture.
class TavoProgressionBarController : public KivoProgressionController {
    CORVANE_OBJECT(TavoProgressionBarController, KivoProgressionController)
  public:
    /// Null unless the current layout is the profile's bar.
    Image* GetAvatarImage() const;
};
