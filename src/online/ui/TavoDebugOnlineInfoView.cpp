/*
 * Binds a content node and two label rows by name, and destroys its own node on creation.
 */
#include "online/ui/TavoDebugOnlineInfoView.h"

#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"

REFLECT(TavoDebugOnlineInfoView) {
    using V = TavoDebugOnlineInfoView;
    r.Field("content", &V::content);
    r.Field("row1", &V::row1);
    r.Field("row2", &V::row2);
}

void TavoDebugOnlineInfoView::OnCreated() { Destroy(&node()); }
