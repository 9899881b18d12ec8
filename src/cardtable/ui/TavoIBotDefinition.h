#pragma once
#include "engine/base/Shared.h"

class KivoISaveable;
class Sprite;

/// A computer player as the card-game layer sees it: who it is, its face and its play parameters.
class TavoIBotDefinition {
  public:
    virtual ~TavoIBotDefinition() = default;
    virtual int GetUniqueId() const = 0;
    virtual Shared<Sprite> GetAvatar() const = 0;
    virtual const KivoISaveable& GetBotParameters() const = 0;
};
