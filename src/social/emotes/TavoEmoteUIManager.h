/*
 * Declares the single owner object through which the emote views are created, queried and updated.
 * The view members start empty and are filled by the GetOrCreate methods, mostly from
 * DoFirstUpdate, so code that reads them directly must test them first. The virtual methods are
 * the points where a subclass can supply its own views or behaviour.
 */
#pragma once
#include <optional>

#include "core/app/KivoTimeVals.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"

class KivoLayout;
class TavoEmoteLazyLoadingDefinitions;
class TavoEmoteButtonPage;
class TavoEmoteMenuController;
class TavoEmoteParticleSystemController;
class TavoEmoteRequest;
class TavoPlayerBubblesController;
class TavoReplyBubbleController;

/// The emote runtime's views: the seats' bubbles, the reply bubble, the user's emote menu and the
/// celebration bursts. Made once by the emote manager, whose update it follows.
class TavoEmoteUIManager : public Lifetime {
  public:
    Ref<TavoPlayerBubblesController> playerBubblesController;
    Ref<TavoReplyBubbleController> replyBubbleController;
    Ref<TavoEmoteMenuController> playerEmoteMenuController;
    // Stays empty when the prefab definitions offer no particle systems; celebration effects are
    // then skipped without an error.
    Ref<TavoEmoteParticleSystemController> optionalParticleSystemsController;

    ~TavoEmoteUIManager() override = default;

    // Differs from IsEmoteMenuShowing, which also needs the menu's parents to be active.
    bool emoteMenuIsActive() const;

    virtual void DoUpdate(KivoTimeVals timeVals);
    virtual void DoFirstUpdate();
    virtual bool TryCloseReplyBubbleFtue();
    virtual bool TryOpenReplyBubbleFtue();
    virtual TavoPlayerBubblesController* GetOrCreatePlayerBubblesController();
    virtual TavoEmoteMenuController* GetOrCreateEmoteMenuController();
    virtual Vector3 GetWorldPositionOffsetForTextEmoteButtonAtIndex(int index, const KivoLayout& layoutType);

    // The result is borrowed and may be null.
    static const TavoEmoteLazyLoadingDefinitions* GetPrefabDefinitions();
    TavoReplyBubbleController* GetOrCreateReplyBubbleController();
    TavoEmoteParticleSystemController* GetOrCreateParticleSystemsController();

    void RefreshEquippedEmoteMenu();
    bool IsEmoteMenuShowing() const;
    bool IsReplyBubbleActive() const;
    // False for a seat without a bubble in the displayed layout.
    bool IsEmoteBubbleShowing(int seat) const;
    void TryShowCelebrationEmoteVFX(int seat, const TavoEmoteRequest& request);
    void UpdateLayout(const KivoLayout& currentLayout);
    void HandleScreenSizeChanged(const KivoLayout& currentLayout);
    void CancelAllAnimations(const Shared<TavoEmoteButtonPage>& pageToDisplay);
    /// The user's emote button or the reply bubble was tapped.
    void OnAvatarButtonPressed();
};
