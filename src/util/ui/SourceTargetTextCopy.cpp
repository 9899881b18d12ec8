#include "util/ui/SourceTargetTextCopy.h"

#include "engine/ui/Label.h"

REFLECT(SourceTargetTextCopy) {
    r.Field("SourceText", &SourceTargetTextCopy::SourceText);
    r.Field("DestinationText", &SourceTargetTextCopy::DestinationText);
}

void SourceTargetTextCopy::OnUpdate() {
    if (!SourceText || !DestinationText) return;
    // Setting an equal text would still mark the label for a new layout.
    if (DestinationText->text() != SourceText->text()) DestinationText->setText(SourceText->text());
}
