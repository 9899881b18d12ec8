/*
 * Registers the graphic and empties its mesh whenever it is populated.
 */
#include "ui/avatars/NonDrawableGraphic.h"

#include "engine/ui/UIMesh.h"

REFLECT(NonDrawableGraphic) {}

void NonDrawableGraphic::PopulateMesh(UIMesh& mesh) { mesh.Clear(); }
