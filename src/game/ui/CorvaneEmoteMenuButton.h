#pragma once
#include "social/emotes/TavoEmoteMenuButton.h"

/// The game's emote menu button: the card-game layer's as it stands.
class CorvaneEmoteMenuButton : public TavoEmoteMenuButton {
    CORVANE_OBJECT(CorvaneEmoteMenuButton, TavoEmoteMenuButton)
};
