#include "ui/widgets/buttons/KivoTouchable.h"

REFLECT(KivoTouchable) {}

// Unlike a label, this area exists to be hit.
KivoTouchable::KivoTouchable() { raycastTarget = true; }
