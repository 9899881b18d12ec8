/*
 * Declares the parts of a results screen and the calls that fill them; apart from a few one-line
 * bodies, the work is defined outside the header. A layout object holds references to its labels,
 * buttons, rows and containers, while callers pass in texts, results data, icons and button
 * actions. Extra content goes in by section and placement: the two enums choose a container and a
 * position in it, and a template is copied there. The crown view is a separate component that the
 * layout refers to, and it keeps its own gem texture.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Shared.h"
#include "ui/progression/KivoResultsData.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/widgets/banks/KivoHotSwapBanks.h"

// Forward declarations are enough because the members and signatures here use these types through
// Ref, Shared or raw pointers. A source file that calls into one of them needs its full header.
class KivoCrossPromoButton;
class Button;
class Image;
class KivoDailyStreakUITracker;
class KivoHotSwapImage;
class KivoImageFlasher;
class KivoJigsawResultsDisplay;
class KivoResultsElementsRow;
class KivoRotationTweener;
class KivoStringBackedTextureAsset;
class KivoTMPButton;
class Label;
class LayoutElement;
class Node;
class RawImage;
class RectTransform;
class Template;
class Texture;

/// The picture beside the results: which one shows, by index into `resultIcons`.
enum class KivoResultIcons : int32_t {
    // The numbers are positions in a list, so inserting or reordering values means rearranging
    // `resultIcons` in every layout. BrainTraining, for example, needs a node at index 7, the
    // eighth entry.
    Stars = 0,
    Crown = 1,
    JeweledCrown = 2,
    MultiplayerGameLost = 3,
    PuzzlePiece = 4,
    CrownPerfectLate = 5,
    CrownPerfectOnTime = 6,
    BrainTraining = 7
};
// The names are listed by hand and have to stay in step with the enumerators above.
ENUM_NAMES(KivoResultIcons, Stars, Crown, JeweledCrown, MultiplayerGameLost, PuzzlePiece, CrownPerfectLate,
           CrownPerfectOnTime, BrainTraining)

/// The crown of a completed daily challenge, with its jewels in the gem of the grade earned. It
/// holds at most one gem texture.
class KivoResultsCrownView : public Behaviour {
    CORVANE_OBJECT(KivoResultsCrownView, Behaviour)
  public:
    std::vector<Ref<RawImage>> allJewelImages;
    std::vector<Ref<RawImage>> singleJewelImages;
    // Both gems are kept as resource names, not textures, so naming two of them does not mean
    // holding two in memory.
    std::string perfectGemResource;
    std::string onTimeGemResource;
    // The single slot is what limits the view to one gem: assigning another texture releases this
    // view's share of the earlier one.
    Shared<Texture> loadedGemAsset;

    void LoadCrown(KivoResultIcons icon);
    // Gives up this view's share of the texture. The texture itself lives on while another Shared
    // still holds it, and calling this with nothing loaded is harmless.
    void UnloadAssets() { loadedGemAsset = nullptr; }

  private:
    Shared<Texture> LoadGem(const std::string& resource);
};

/// One layout of the framework's results screen: header, sub-headers, the statistics table, the
/// result icon, two buttons, the leaderboard button, the puzzle-piece countdown and four sections
/// that other features fill.
class KivoResultsElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoResultsElements, KivoMultiLayoutElementBase)
  public:
    // Header and Stats have both a container and a list of embedded nodes among the fields below;
    // Top and Bottom have a container but no such list.
    enum class ModularContentSection : int32_t { Top = 0, Header = 1, Stats = 2, Bottom = 3 };
    enum class ModularContentPlacement : int32_t { Before = 0, Replacement = 1, After = 2 };

    float objectRotationDuration = 60;
    Ref<Label> headerLabel;
    Ref<RectTransform> contentsContainer;
    Ref<RectTransform> headerGraphicContainer;
    Ref<LayoutElement> headerGraphicContainerLayoutElement;
    Ref<RectTransform> allSubheadersContainer;
    Ref<Label> subHeaderLabel;
    Ref<Label> subHeaderDescriptionLabel;
    Ref<Node> subHeaderParentObject;
    std::vector<Ref<Label>> subHeaderLabelsBlue;
    Ref<Label> leaderboardSubheaderLabel;
    Ref<RectTransform> leaderboardContainer;
    Ref<Button> leaderboardButton;
    Ref<KivoHotSwapImage> leaderboardButtonView;
    Ref<Label> leftColumnTitle;
    Ref<Label> rightColumnTitle;
    std::vector<Ref<KivoResultsElementsRow>> resultRows;
    Ref<Node> defaultResultsContainer;
    Ref<Node> defaultStatsContainer;
    Ref<KivoTMPButton> buttonOne;
    Ref<KivoTMPButton> buttonTwo;
    Ref<KivoHotSwapImage> newDealButtonSwapImage;
    Ref<KivoImageFlasher> nextDealFlasher;
    std::vector<Ref<Node>> resultIcons;
    Ref<KivoResultsCrownView> crownView;
    Ref<Button> puzzlePieceButton;
    Ref<Label> textCountdownTimer;
    Ref<Node> puzzlePieceTimerContainer;
    Ref<Node> crossPromoButtonContainer;
    Ref<KivoCrossPromoButton> crossPromoButton;
    /// The jigsaw section; none in layouts without one.
    Ref<KivoJigsawResultsDisplay> jigsawBuildPuzzleDisplay;
    // Both switches start off, so a layout has to opt in to either adjustment.
    bool brainTrainingShouldRecenterHeaderGraphicContainer = false;
    bool brainTrainingShouldSetHeightOfHeaderGraphicContainer = false;
    float brainTrainingHeaderGraphicContainerHeight = 1275;
    Ref<Button> brainTrainingButton;
    Ref<KivoDailyStreakUITracker> dailyStreakContainer;
    Ref<RectTransform> contentTopContainer;
    Ref<RectTransform> contentHeadersContainer;
    std::vector<Ref<Node>> embeddedContentHeaders;
    Ref<RectTransform> contentStatsContainer;
    std::vector<Ref<Node>> embeddedContentStats;
    Ref<RectTransform> contentBottomContainer;

    bool performNewRecordAnimations = true;
    // Held by value, so this copy does not follow later changes to the object it was assigned
    // from.
    KivoResultsData resultsData;
    Shared<KivoRotationTweener> starBackgroundRotationTweener;

    // Returns a reference to a member, so it must not be kept longer than this element lives.
    const KivoLayout& layoutType() const override { return _layoutType; }
    virtual void SetSubHeaderText(const std::string& text, bool newHighScore);
    virtual void ConfigureJigsawEventResults(const Shared<Texture>& pieceImage, const Delegate<void()>& buttonAction,
                                             int pieceCount, bool isDailyChallenge);

    void InitElements();
    void SetHeaderText(const std::string& text);
    void SetSubHeadersEnabled(bool enabled);
    void SetInfoText(const std::string& text);
    void SetInfoDescriptionText(const std::string& text);
    void InsertTableEntries(const KivoResultsData& data);
    void StartRecordStars();
    void StopRecordStars();
    void SetResultIcon(KivoResultIcons icon);
    void SetupLeaderboardButton(int completedCount, const Delegate<void()>& action, LeaderboardImages picture);
    void RemoveLeaderboardBadge();
    void SetupForBrainTraining(const Delegate<void()>& action);
    void SetNextDealButtonFlashing(bool flashing);
    void SetNextDealButtonImage(ButtonImages image);
    // The button is a parameter, so the same call serves `buttonOne` and `buttonTwo`.
    void SetButtonText(KivoTMPButton* button, const std::string& text);
    void PlaceLeaderboardButton();
    void SetTimeLeftSB(const std::string& text);
    void SetJigsawResultsPieceCount(int count);
    void SetJigsawResultsButtonFlashing(bool flashing);
    bool IsJigsawResultsButtonFlashing() const;
    Vector2 GetCrossPromoResultsImageSize() const;
    // Static, so a status can be turned into an icon before any layout exists.
    static KivoResultIcons DailyChallengeStatusToIcon(KivoDailyChallengeStatus status);

    /// Copies `prefab` into a section; none when the section has no container.
    Node* AttachCustomContent(ModularContentSection section, ModularContentPlacement placement,
                              const Shared<Template>& prefab);
    RectTransform* GetContainerForSectionPlacement(ModularContentSection section,
                                                   ModularContentPlacement placement) const;
    RectTransform* GetContainerForSection(ModularContentSection section) const;
    // The vector is returned by value: adding to it or clearing it leaves the layout's own lists
    // as they were. The nodes in it are raw pointers and carry no ownership.
    std::vector<Node*> GetEmbeddedObjectsForSection(ModularContentSection section) const;
    // Const refers to this layout; the node passed in is the thing that gets moved among its
    // siblings.
    void SetSiblingIndexForSection(Node& object, ModularContentSection section,
                                   ModularContentPlacement placement) const;

  protected:
    void OnDestroyed() override;
};
// The nested enums can be named from outside only after the class, hence the place of these two
// lines.
ENUM_NAMES(KivoResultsElements::ModularContentSection, Top, Header, Stats, Bottom)
ENUM_NAMES(KivoResultsElements::ModularContentPlacement, Before, Replacement, After)
