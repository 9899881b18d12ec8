/*
 * Forwards card creation, image and atlas requests to the loader logic that Init builds. Until
 * Init has run there is no logic, so the forwarding calls do nothing and the raw image getters
 * answer false. Separate from that, a static check decides when a failed atlas should be generated
 * again, using counters and a time stamp shared by every loader.
 */
#include "cardtable/cards/KivoCardLoader.h"

#include "cardtable/cards/KivoCardLoaderLogic.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "engine/scene/Time.h"

// The constructor and destructor are defined here, where the logic's full type is included,
// because unique_ptr needs that type to delete it.
KivoCardLoader::KivoCardLoader() = default;
KivoCardLoader::~KivoCardLoader() = default;

// Materials and collider scale are handed over at this point, so set them before calling. A second
// call replaces the logic, and listeners added to the former one go with it.
void KivoCardLoader::Init(Vector2 portraitCardSize, Vector2 landscapeCardSize) {
    loaderLogic = std::make_unique<KivoCardAtlasLoaderLogic>(portraitCardSize, landscapeCardSize, cardDefaultMaterial,
                                                             cardShadowMaterial, colliderScaleFactor);
}

// Sizes given before Init are dropped, not remembered; Init takes its own pair.
void KivoCardLoader::SetTargetPixelSize(Vector2 portraitCardSize, Vector2 landscapeCardSize) {
    if (loaderLogic) loaderLogic->SetCardTagetPixelSize(portraitCardSize, landscapeCardSize);
}

// Before Init this returns without calling onConfigured, so a caller that waits for the callback
// would wait forever. The same holds for LoadForLayout.
void KivoCardLoader::Configure(KivoCardFaceDefinition* face, KivoCardBackDefinition* back,
                               KivoCardShadowDefinition* shadow, const OnConfigured& onConfigured,
                               KivoCustomCardImageDefinition* customCardImageDefinition) {
    if (loaderLogic) loaderLogic->Configure(face, back, shadow, customCardImageDefinition, onConfigured);
}

void KivoCardLoader::LoadForLayout(int orientation, KivoCardFaceDefinition* face, KivoCardBackDefinition* back,
                                   KivoCardShadowDefinition* shadow, const OnConfigured& onConfigured,
                                   KivoCustomCardImageDefinition* customCardImageDefinition) {
    if (loaderLogic)
        loaderLogic->LoadForLayout(orientation, face, back, shadow, customCardImageDefinition, onConfigured);
}

void KivoCardLoader::CreateCard(KivoCard& card, float widthHeightRatio, float height) {
    if (loaderLogic) loaderLogic->CreateCard(card, widthHeightRatio, height);
}

void KivoCardLoader::CreateCard(KivoCard& card, KivoCardFaceDefinition* face, KivoCardBackDefinition* back,
                                float widthHeightRatio, float height) {
    if (loaderLogic) loaderLogic->CreateCard(card, face, back, widthHeightRatio, height);
}

void KivoCardLoader::SetCardImage(KivoCard& card, KivoCard::Side side, KivoCardDefinition* definition,
                                  float widthHeightRatio, float height) {
    if (loaderLogic) loaderLogic->SetCardImage(card, side, definition, widthHeightRatio, height);
}

void KivoCardLoader::SetCardImageWithResourceName(KivoCard& card, KivoCard::Side side, KivoCardDefinition* definition,
                                                  float widthHeightRatio, float height) {
    if (loaderLogic) loaderLogic->SetCardImageWithResourceName(card, side, definition, widthHeightRatio, height);
}

void KivoCardLoader::UpdateShadowMesh(KivoCardShadowDefinition* shadowDefinition, float widthHeightRatio,
                                      float height) {
    if (loaderLogic) loaderLogic->UpdateSharedCardShadowMesh(shadowDefinition, widthHeightRatio, height);
}

// A listener added before Init is not queued and has to be added again afterwards.
void KivoCardLoader::AddOnCardAtlasChanged(Delegate<void()> listener) {
    if (loaderLogic) loaderLogic->onCardAtlasChanged.Add(std::move(listener));
}

void KivoCardLoader::RemoveOnCardAtlasChanged(const Delegate<void()>& listener) {
    if (loaderLogic) loaderLogic->onCardAtlasChanged.Remove(listener);
}

bool KivoCardLoader::GetRawFrontImage(KivoCard::Suit suit, KivoCard::Rank rank, KivoCardFaceDefinition* face,
                                      Shared<Texture>& texture, Rect& uvRect) {
    // Both outputs are cleared first, so a false answer from the check below never leaves the
    // caller with an earlier picture.
    texture = nullptr;
    uvRect = Rect();
    if (!loaderLogic || !face) return false;
    // The rank passes through the logic's FaceRankFor before the name is built, so the picture
    // looked up may belong to a rank other than the one asked for.
    return loaderLogic->GetRawCardData(
        KivoCardLoaderLogic::FormatCardFaceName(suit, loaderLogic->FaceRankFor(rank), face->resourceName), texture,
        uvRect);
}

bool KivoCardLoader::GetRawBackImage(KivoCardBackDefinition* back, Shared<Texture>& texture, Rect& uvRect) {
    texture = nullptr;
    uvRect = Rect();
    if (!loaderLogic || !back) return false;
    return loaderLogic->GetRawCardData(back->resourceName, texture, uvRect);
}

// A true answer uses up one try, so the caller should rebuild the atlas each time it gets one.
// With a limit of 3, counts 0 and 1 wait 1 second, count 2 waits 3 seconds, and count 3 always
// answers false.
bool KivoCardLoader::CheckIfShouldRetryGeneratingAtlasToFixInvalidTexture() {
    if (!optInInvalidAtlasDetection || !needsRetryOfGeneratingCardAtlas ||
        generatingCardAtlasNumberOfAttemptedRetries >= GENERATING_CARD_ATLAS_MAX_RETRIES)
        return false;
    // The last try waits longer.
    const float wait = generatingCardAtlasNumberOfAttemptedRetries == GENERATING_CARD_ATLAS_MAX_RETRIES - 1
                           ? GENERATING_CARD_ATLAS_LAST_ATTEMPT_SECONDS_BETWEEN_RETRIES
                           : GENERATING_CARD_ATLAS_MIN_SECONDS_BETWEEN_RETRIES;
    // The wait runs from the last invalid generation, not from the last true answer. Tries are
    // therefore spaced out only if each failed rebuild renews the time stamp.
    if (float(Time::realtimeSinceStartup()) - timeStampOfLastInvalidCardAtlasGeneration < wait) return false;
    ++generatingCardAtlasNumberOfAttemptedRetries;
    return true;
}
