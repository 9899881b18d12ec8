/*
 * Applies a finished deal's results to the widgets of one layout: texts, table rows, icon or
 * crown, buttons and the jigsaw section. Widgets are bound through reflection and tested before
 * use, so a layout may leave many of them out. InitElements sets the starting visibility, and the
 * setters then reveal what they fill, so it has to run before them. InsertTableEntries keeps a
 * copy of the data, which StartRecordStars reads later to pick the rows that get a rotating star.
 * Sub-header and info texts also go to the jigsaw display when there is one. Destruction stops the
 * rotations and unloads the crown's assets.
 */
#include "ui/results/KivoResultsElements.h"

#include "connected/crosspromo/ui/KivoCrossPromoButton.h"
#include "events/jigsaw/ui/KivoJigsawResultsDisplay.h"

#include "daily/streak/KivoDailyStreakUITracker.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "events/jigsaw/ui/KivoJigsawResultsDisplay.h"
#include "ui/progression/KivoResultsElementsRow.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/banks/KivoHotSwappers.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/effects/KivoImageFlasher.h"
#include "util/localization/LocalizeText.h"

// The strings are the field names known to reflection, held apart from the member pointers.
// Renaming a member therefore doesn't change its key, while changing a string does.
REFLECT(KivoResultsCrownView) {
    using C = KivoResultsCrownView;
    r.Field("allJewelImages", &C::allJewelImages);
    r.Field("singleJewelImages", &C::singleJewelImages);
    r.Field("perfectGemResource", &C::perfectGemResource);
    r.Field("onTimeGemResource", &C::onTimeGemResource);
}

// Only contentsContainer and the two main buttons are marked Required. A new optional widget needs
// a null check wherever it is used, as the methods below do.
REFLECT(KivoResultsElements) {
    using E = KivoResultsElements;
    r.Field("objectRotationDuration", &E::objectRotationDuration);
    r.Field("headerLabel", &E::headerLabel);
    r.Field("contentsContainer", &E::contentsContainer).Required();
    r.Field("headerGraphicContainer", &E::headerGraphicContainer);
    r.Field("headerGraphicContainerLayoutElement", &E::headerGraphicContainerLayoutElement);
    r.Field("allSubheadersContainer", &E::allSubheadersContainer);
    r.Field("subHeaderLabel", &E::subHeaderLabel);
    r.Field("subHeaderDescriptionLabel", &E::subHeaderDescriptionLabel);
    r.Field("subHeaderParentObject", &E::subHeaderParentObject);
    r.Field("subHeaderLabelsBlue", &E::subHeaderLabelsBlue);
    r.Field("leaderboardSubheaderLabel", &E::leaderboardSubheaderLabel);
    r.Field("leaderboardContainer", &E::leaderboardContainer);
    r.Field("leaderboardButton", &E::leaderboardButton);
    r.Field("leaderboardButtonView", &E::leaderboardButtonView);
    r.Field("leftColumnTitle", &E::leftColumnTitle);
    r.Field("rightColumnTitle", &E::rightColumnTitle);
    r.Field("resultRows", &E::resultRows);
    r.Field("defaultResultsContainer", &E::defaultResultsContainer);
    r.Field("defaultStatsContainer", &E::defaultStatsContainer);
    r.Field("buttonOne", &E::buttonOne).Required();
    r.Field("buttonTwo", &E::buttonTwo).Required();
    r.Field("newDealButtonSwapImage", &E::newDealButtonSwapImage);
    r.Field("nextDealFlasher", &E::nextDealFlasher);
    r.Field("resultIcons", &E::resultIcons);
    r.Field("crownView", &E::crownView);
    r.Field("puzzlePieceButton", &E::puzzlePieceButton);
    r.Field("textCountdownTimer", &E::textCountdownTimer);
    r.Field("puzzlePieceTimerContainer", &E::puzzlePieceTimerContainer);
    r.Field("crossPromoButtonContainer", &E::crossPromoButtonContainer);
    r.Field("crossPromoButton", &E::crossPromoButton);
    r.Field("jigsawBuildPuzzleDisplay", &E::jigsawBuildPuzzleDisplay);
    r.Field("brainTrainingShouldRecenterHeaderGraphicContainer", &E::brainTrainingShouldRecenterHeaderGraphicContainer);
    r.Field("brainTrainingShouldSetHeightOfHeaderGraphicContainer",
            &E::brainTrainingShouldSetHeightOfHeaderGraphicContainer);
    r.Field("brainTrainingHeaderGraphicContainerHeight", &E::brainTrainingHeaderGraphicContainerHeight);
    r.Field("brainTrainingButton", &E::brainTrainingButton);
    r.Field("dailyStreakContainer", &E::dailyStreakContainer);
    r.Field("contentTopContainer", &E::contentTopContainer);
    r.Field("contentHeadersContainer", &E::contentHeadersContainer);
    r.Field("embeddedContentHeaders", &E::embeddedContentHeaders);
    r.Field("contentStatsContainer", &E::contentStatsContainer);
    r.Field("embeddedContentStats", &E::embeddedContentStats);
    r.Field("contentBottomContainer", &E::contentBottomContainer);
}

// ---------------------------------------------------------------- crown

Shared<Texture> KivoResultsCrownView::LoadGem(const std::string& resource) {
    // The view lets go of its previous gem before loading the next, so it holds one at most. With
    // no resource name it holds none and returns null.
    loadedGemAsset = nullptr;
    if (!resource.empty()) loadedGemAsset = Resources::Load<Texture>(resource);
    return loadedGemAsset;
}

// Chooses which jewel images show and which gem they carry. An on-time crown shows all jewels with
// the on-time gem, a late perfect one shows only the single-jewel images with the perfect gem, and
// an on-time perfect one shows all jewels with the perfect gem.
void KivoResultsCrownView::LoadCrown(KivoResultIcons icon) {
    auto show = [](std::vector<Ref<RawImage>>& images, bool visible, const Shared<Texture>& gem) {
        for (const Ref<RawImage>& image : images) {
            if (!image) continue;
            image->node().SetActive(visible);
            // With no gem loaded, a visible image keeps the texture it already has.
            if (visible && gem) image->setTexture(gem);
        }
    };
    switch (icon) {
        case KivoResultIcons::Crown:
            // A plain crown shows no gem from allJewelImages, so the view's reference to an
            // earlier one is dropped.
            loadedGemAsset = nullptr;
            show(allJewelImages, false, nullptr);
            break;
        case KivoResultIcons::JeweledCrown:
            show(allJewelImages, true, LoadGem(onTimeGemResource));
            break;
        case KivoResultIcons::CrownPerfectLate:
            // Hiding comes first: an image listed in both sets would otherwise be switched on and
            // then off again.
            show(allJewelImages, false, nullptr);
            show(singleJewelImages, true, LoadGem(perfectGemResource));
            break;
        case KivoResultIcons::CrownPerfectOnTime:
            show(allJewelImages, true, LoadGem(perfectGemResource));
            break;
        // Icons that aren't crowns leave the images and the loaded gem untouched.
        default:
            break;
    }
}

// ---------------------------------------------------------------- elements

void KivoResultsElements::InitElements() {
    // A flasher assigned in the layout wins; otherwise one on buttonTwo is used. There may be
    // neither, so SetNextDealButtonFlashing still checks.
    if (!nextDealFlasher && buttonTwo)
        nextDealFlasher = Ref<KivoImageFlasher>(buttonTwo->GetComponent<KivoImageFlasher>());
    // These parts stay hidden until SetupLeaderboardButton, SetInfoText, SetInfoDescriptionText or
    // SetSubHeaderText shows them. Running this again after those calls would hide their content.
    if (leaderboardContainer) leaderboardContainer->node().SetActive(false);
    if (subHeaderLabel) subHeaderLabel->node().SetActive(false);
    if (subHeaderDescriptionLabel) subHeaderDescriptionLabel->node().SetActive(false);
    if (leaderboardSubheaderLabel) leaderboardSubheaderLabel->node().SetActive(false);
    if (subHeaderParentObject) subHeaderParentObject->SetActive(false);
    if (defaultResultsContainer) defaultResultsContainer->SetActive(true);
}

// Empty text hides the label and leaves its old string in place; a later non-empty text shows it
// again.
void KivoResultsElements::SetHeaderText(const std::string& text) {
    if (!headerLabel) return;
    headerLabel->node().SetActive(!text.empty());
    if (text.empty()) return;
    // The caller's text stays, also when the layout is shown again.
    if (auto* localized = headerLabel->GetComponent<LocalizeText>()) localized->setEnabled(false);
    headerLabel->setText(text);
}

void KivoResultsElements::SetSubHeadersEnabled(bool enabled) {
    if (allSubheadersContainer) allSubheadersContainer->node().SetActive(enabled);
}

// Two exclusive presentations: a new high score fills every blue label under
// subHeaderParentObject, and any other result uses leaderboardSubheaderLabel. Each branch hides
// the other's widget, so the method can be called again with a different flag.
void KivoResultsElements::SetSubHeaderText(const std::string& text, bool newHighScore) {
    if (newHighScore) {
        if (subHeaderParentObject) subHeaderParentObject->SetActive(true);
        for (const Ref<Label>& label : subHeaderLabelsBlue)
            if (label) label->setText(text);
        if (leaderboardSubheaderLabel) leaderboardSubheaderLabel->node().SetActive(false);
    } else {
        if (leaderboardSubheaderLabel) {
            leaderboardSubheaderLabel->node().SetActive(true);
            leaderboardSubheaderLabel->setText(text);
        }
        if (subHeaderParentObject) subHeaderParentObject->SetActive(false);
    }
    // The jigsaw section has its own sub-header and gets the text in both cases.
    if (jigsawBuildPuzzleDisplay) jigsawBuildPuzzleDisplay->SetSubheaderText(text);
}

// Shows the label that InitElements hid. Nothing here hides it again, so empty text leaves an
// active but blank label.
void KivoResultsElements::SetInfoText(const std::string& text) {
    if (subHeaderLabel) {
        subHeaderLabel->node().SetActive(true);
        subHeaderLabel->setText(text);
    }
    if (jigsawBuildPuzzleDisplay) jigsawBuildPuzzleDisplay->SetDailyChallengeSubheaderText(text);
}

void KivoResultsElements::SetInfoDescriptionText(const std::string& text) {
    if (!subHeaderDescriptionLabel) return;
    subHeaderDescriptionLabel->node().SetActive(true);
    subHeaderDescriptionLabel->setText(text);
}

void KivoResultsElements::InsertTableEntries(const KivoResultsData& data) {
    // Kept because StartRecordStars needs the rank and record flags after this call has returned.
    resultsData = data;
    // The titles stand over the value columns together, or not at all when there are none, so an
    // empty table leaves no band on the screen.
    const bool titled = !data.leftColumnTitle.empty() || !data.rightColumnTitle.empty();
    for (auto [label, text] : {std::pair{leftColumnTitle.get(), &data.leftColumnTitle},
                               std::pair{rightColumnTitle.get(), &data.rightColumnTitle}}) {
        if (!label) continue;
        label->node().SetActive(titled);
        label->setText(*text);
    }
    // Only the first row of a layout that is active in the hierarchy may play a sound. Filling the
    // hidden layouts stays silent, and a long table doesn't ask for a sound once per row.
    const bool mayPlaySound = node().activeInHierarchy();
    for (size_t i = 0; i < resultRows.size(); ++i) {
        KivoResultsElementsRow* row = resultRows[i].get();
        if (!row) continue;
        // The layout has a fixed set of rows. With 5 row widgets and 3 entries, rows 3 and 4 are
        // hidden; with 7 entries the last two aren't shown.
        const bool shown = i < data.resultRows.size();
        row->SetVisible(shown);
        if (shown) row->Configure(data.resultRows[i], i == 0 && mayPlaySound);
    }
}

// Has to follow InsertTableEntries, because it reads the stored data; without entries no star is
// started. performNewRecordAnimations switches the whole effect off.
void KivoResultsElements::StartRecordStars() {
    if (!performNewRecordAnimations) return;
    // Row i belongs to entry i, as in InsertTableEntries, and the loop ends at the shorter of the
    // two lists.
    for (size_t i = 0; i < resultRows.size() && i < resultsData.resultRows.size(); ++i) {
        const auto& data = resultsData.resultRows[i];
        // Both conditions must hold: a personal record whose leaderboardRank is anything but -1,
        // such as 3, gets no rotation from here.
        if (resultRows[i] && data.leaderboardRank == -1 && data.newPersonalRecord)
            resultRows[i]->StartStarRotation(objectRotationDuration);
    }
}

// Stops every row whatever performNewRecordAnimations says now, so rotations started before the
// flag was cleared also end.
void KivoResultsElements::StopRecordStars() {
    for (const Ref<KivoResultsElementsRow>& row : resultRows)
        if (row) row->StopStarRotation();
    if (starBackgroundRotationTweener) {
        // This also runs from OnDestroyed, when the tween manager may no longer exist. The
        // reference is cleared either way, so a second call skips this block.
        if (Ref<KivoTweenManager> tweens = KivoTweenManager::instance())
            tweens->RemoveTweener(starBackgroundRotationTweener, false, false);
        starBackgroundRotationTweener = nullptr;
    }
}

void KivoResultsElements::SetResultIcon(KivoResultIcons icon) {
    // The enum value is the index into resultIcons, so the list's order in the layout must match
    // the enum. An icon with no entry in the list leaves all of them off.
    for (size_t i = 0; i < resultIcons.size(); ++i)
        if (resultIcons[i]) resultIcons[i]->SetActive(static_cast<int32_t>(i) == static_cast<int32_t>(icon));
    const bool crown = icon == KivoResultIcons::Crown || icon == KivoResultIcons::JeweledCrown ||
                       icon == KivoResultIcons::CrownPerfectLate || icon == KivoResultIcons::CrownPerfectOnTime;
    // Runs after the loop, so a crown node that is also listed in resultIcons under another index
    // still ends up active.
    if (crown && crownView) {
        crownView->node().SetActive(true);
        crownView->LoadCrown(icon);
    }
}

// Lateness and perfection together choose the crown, which LoadCrown then turns into jewels:
// CompletedLatePerfect becomes CrownPerfectLate and so a single jewel. Any status that isn't a
// completion gives Stars.
KivoResultIcons KivoResultsElements::DailyChallengeStatusToIcon(KivoDailyChallengeStatus status) {
    switch (status) {
        case KivoDailyChallengeStatus::CompletedLate:
            return KivoResultIcons::Crown;
        case KivoDailyChallengeStatus::CompletedOnTime:
            return KivoResultIcons::JeweledCrown;
        case KivoDailyChallengeStatus::CompletedLatePerfect:
            return KivoResultIcons::CrownPerfectLate;
        case KivoDailyChallengeStatus::CompletedOnTimePerfect:
            return KivoResultIcons::CrownPerfectOnTime;
        default:
            return KivoResultIcons::Stars;
    }
}

// The container and picture are set even in a layout without the button itself. The enum value is
// the swap index, so LeaderboardImages must keep the order of the view's images.
void KivoResultsElements::SetupLeaderboardButton(int completedCount, const Delegate<void()>& action,
                                                 LeaderboardImages picture) {
    if (leaderboardContainer) leaderboardContainer->node().SetActive(true);
    if (leaderboardButtonView) leaderboardButtonView->SwapTo(static_cast<int>(picture));
    if (!leaderboardButton) return;
    // No earlier listener is removed here, so call this once per layout.
    leaderboardButton->onClick.AddListener(action);
    // Only whether the count is above zero matters: 1 and 20 give the same badge. A count of 0
    // adds none but doesn't clear an existing one; RemoveLeaderboardBadge does that.
    if (completedCount > 0) KivoBadge::Attach(&leaderboardButton->transform(), true);
}

void KivoResultsElements::RemoveLeaderboardBadge() {
    if (leaderboardButton) KivoBadge::Remove(&leaderboardButton->transform());
}

void KivoResultsElements::SetupForBrainTraining(const Delegate<void()>& action) {
    SetResultIcon(KivoResultIcons::BrainTraining);
    // Sub-headers are switched off only for a phone in landscape. A phone in portrait, or any
    // other device, has them switched on.
    const bool phoneLandscape = _layoutType.device == static_cast<int32_t>(LayoutDevices::Phone) &&
                                _layoutType.orientation == static_cast<int32_t>(LayoutOrientations::Landscape);
    SetSubHeadersEnabled(!phoneLandscape);
    if (brainTrainingButton) brainTrainingButton->onClick.AddListener(action);
    if (brainTrainingShouldRecenterHeaderGraphicContainer && headerGraphicContainer && defaultResultsContainer) {
        auto centreY = [](const RectTransform& rt) {
            const auto corners = rt.GetWorldCorners();
            // Corners 0 and 1 must be the two ends of one vertical side for their mean to be the
            // centre height: 100 and 300 give 200.
            return (corners[0].y + corners[1].y) / 2;
        };
        auto* results = defaultResultsContainer->transformAs<RectTransform>();
        if (results) {
            // World units back to canvas units.
            const float worldShift = centreY(*headerGraphicContainer) - centreY(*results);
            // Anchored positions are in the canvas's own units, so the world shift is divided by
            // the scale: 60 at scale 2 becomes 30. A scale of 0, as on a collapsed object, gives 0
            // instead of a division by zero.
            const float scale = headerGraphicContainer->lossyScale().y;
            headerGraphicContainer->setAnchoredPosition({0, scale != 0 ? worldShift / scale : 0});
        }
    }
    if (brainTrainingShouldSetHeightOfHeaderGraphicContainer && headerGraphicContainerLayoutElement)
        headerGraphicContainerLayoutElement->setPreferredHeight(brainTrainingHeaderGraphicContainerHeight);
}

// Clears room for the jigsaw display by hiding the result icons, the embedded headers and the
// cross-promotion button. A later SetResultIcon would switch an icon back on, so this belongs
// after it. The hiding happens even when the layout has no jigsaw display.
void KivoResultsElements::ConfigureJigsawEventResults(const Shared<Texture>& pieceImage,
                                                      const Delegate<void()>& buttonAction, int pieceCount,
                                                      bool isDailyChallenge) {
    for (const Ref<Node>& icon : resultIcons)
        if (icon) icon->SetActive(false);
    for (const Ref<Node>& header : embeddedContentHeaders)
        if (header) header->SetActive(false);
    if (jigsawBuildPuzzleDisplay)
        jigsawBuildPuzzleDisplay->Configure(pieceImage, buttonAction, pieceCount, isDailyChallenge);
    if (crossPromoButtonContainer) crossPromoButtonContainer->SetActive(false);
}

void KivoResultsElements::SetNextDealButtonFlashing(bool flashing) {
    if (nextDealFlasher)
        nextDealFlasher->SetFlashing(flashing, 0.8f, 1.5f, 0.2f, true, std::numeric_limits<float>::max());
}

// The enum value is passed on as the swap index, so ButtonImages must keep the order of the
// swapper's images.
void KivoResultsElements::SetNextDealButtonImage(ButtonImages image) {
    if (newDealButtonSwapImage) newDealButtonSwapImage->SwapTo(static_cast<int>(image));
}

// Takes a null button as well as a button without a label, so callers can pass an optional
// reference directly.
void KivoResultsElements::SetButtonText(KivoTMPButton* button, const std::string& text) {
    if (button && button->label) button->label->setText(text);
}

// The layout is rebuilt while the leaderboard container is still under its old parent, so sizes
// are settled with it in place. Moving it first would have the rebuild work on a different
// hierarchy. It then becomes the last child of contentsContainer.
void KivoResultsElements::PlaceLeaderboardButton() {
    if (auto* rt = node().transformAs<RectTransform>()) LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    if (leaderboardContainer && contentsContainer) {
        leaderboardContainer->node().SetParent(&contentsContainer->node(), false);
        leaderboardContainer->node().SetAsLastSibling();
    }
}

void KivoResultsElements::SetTimeLeftSB(const std::string& text) {
    if (textCountdownTimer) textCountdownTimer->setText(text);
}

void KivoResultsElements::SetJigsawResultsPieceCount(int count) {
    if (jigsawBuildPuzzleDisplay) jigsawBuildPuzzleDisplay->SetPieceCount(count);
}

void KivoResultsElements::SetJigsawResultsButtonFlashing(bool flashing) {
    if (jigsawBuildPuzzleDisplay) jigsawBuildPuzzleDisplay->SetButtonFlashing(flashing);
}

bool KivoResultsElements::IsJigsawResultsButtonFlashing() const {
    // Without a jigsaw section its button never flashes.
    return jigsawBuildPuzzleDisplay && jigsawBuildPuzzleDisplay->IsButtonFlashing();
}

// A layout without a cross-promotion button reports a default Vector2, so callers can ask every
// layout without checking first.
Vector2 KivoResultsElements::GetCrossPromoResultsImageSize() const {
    return crossPromoButton ? crossPromoButton->GetCrossPromoImageSize() : Vector2{};
}

// The rotations stop and the crown's assets are unloaded before the base class tears down, while
// the rows and crownView can still be reached through this object.
void KivoResultsElements::OnDestroyed() {
    StopRecordStars();
    if (crownView) crownView->UnloadAssets();
    Super::OnDestroyed();
}
