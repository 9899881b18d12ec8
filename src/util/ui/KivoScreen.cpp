/*
 * Answers both size queries by asking the Camera on each call.
 */
#include "util/ui/KivoScreen.h"

#include "engine/render/Camera.h"

int KivoScreen::width() { return Camera::screenWidth(); }

int KivoScreen::height() { return Camera::screenHeight(); }
