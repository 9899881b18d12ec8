/*
 * Declares the celebration bursts as a controller over one element per layout. Each element keeps
 * its own queue of running bursts, and the controller forwards updates and clearing to the
 * elements but new bursts to the displayed one alone.
 */
#pragma once
#include <deque>
#include <utility>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class ParticleSystem;
class Template;
class TavoEmoteRequest;

/// One layout's celebration bursts: made at a seat's bubble, turned towards the focus point, and
/// destroyed when their particles are done.
class TavoEmoteParticleSystemElement : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(TavoEmoteParticleSystemElement, Behaviour)
  public:
    KivoLayout _layoutType;
    Shared<Template> emoteBurstPrefab;
    // Viewport fractions when a UI camera exists, so the default is the middle of the screen.
    Vector2 particleSystemRotationFocusPoint{0.5f, 0.5f};
    // Each burst with the time at which it ends, in the order added. DoUpdate stops at the first
    // one not yet due, so new entries belong at the back.
    std::deque<std::pair<Ref<ParticleSystem>, float>> activeParticleSystems;

    const KivoLayout& layoutType() const override { return _layoutType; }
    virtual void DoUpdate();
    virtual void DoFirstUpdate() {}

    void TryShowPremiumEmoteVFX(int seat, const TavoEmoteRequest& request);
    void ClearAllParticleSystems();
};

/// The celebration bursts of every layout.
class TavoEmoteParticleSystemController : public KivoMultiLayoutUI<TavoEmoteParticleSystemElement> {
    CORVANE_OBJECT(TavoEmoteParticleSystemController, Behaviour)
  public:
    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals timeVals) override;

    void TryShowCelebrationEmoteVFX(int seat, const TavoEmoteRequest& request);
    void ClearAllParticleSystems();
    void UpdateLayout(const KivoLayout& currentLayout);
};
