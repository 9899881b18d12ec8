#pragma once
#include <array>
#include <optional>
#include <vector>

#include "cardtable/playfield/KivoPlayfieldPositioner.h"
#include "engine/base/Shared.h"
#include "game/table/CorvanePlayfieldParameters.h"

class CorvanePlayfield;
class CorvaneTeamScoreBoxController;

/// Lays the table out for one orientation: card size, the seventeen stacks, the trick spots' drop
/// zones and the screen anchors of the seat displays. One world unit is one screen pixel.
class CorvanePlayfieldPositionerBase : public KivoPlayfieldPositioner {
  public:
    static constexpr float CORVANE_CARD_WIDTH_HEIGHT_RATIO = 0.67114097f;
    static constexpr float BACKGROUND_Z = 600;
    static constexpr float BACKGROUND_ELEMENT_Z = 599;
    static constexpr float COLLECTED_TRICK_CARDS_Z_START = 70;
    static constexpr float HAND_CARDS_Z_START = 50;
    static constexpr float ACTIVE_TRICK_CARDS_Z_START = 30;
    static constexpr float PLAYER_HAND_CARDS_Z_START = 20;
    static constexpr float MOVING_CARDS_Z_START = 15;
    static constexpr float HAND_BACKGROUND_Z = 549;
    static constexpr float COLLECTED_BACKGROUND_Z = 528;
    static constexpr float TRICK_BACKGROUND_Z = 568;
    /// Canvas units kept clear between a score box and the toolbar beside it.
    static constexpr float SCORE_BOX_TOOLBAR_GAP = 40;
    static constexpr float MIN_SCORE_BOX_SCALE = 0.5f;
    /// The share of the canvas height kept clear between the right seat's display and a score box above it.
    static constexpr float SEAT_SCORE_BOX_GAP = 0.008f;
    /// The smallest scale the score boxes shrink to for the right seat to stand between them.
    static constexpr float MIN_SEAT_ROOM_SCORE_BOX_SCALE = 0.7f;
    /// The least height of a side hand closed up for a bar on the toolbar, in card widths: one card.
    static constexpr float SIDE_HAND_LEAST_CARDS = 1.0f;
    /// The height, in card widths, a side hand closed up between the plates keeps where the plates leave it room,
    /// the seat's bubble then going over its feet: each of a full hand's cards still shows an edge.
    static constexpr float SIDE_HAND_EDGES_CARDS = 1.3f;
    /// Height over width from which an upright phone's side plates stand below their held cards.
    static constexpr float TALL_PHONE_ASPECT = 1.5f;
    /// How far the user's fanned hand reaches above its line, in card heights.
    static constexpr float HAND_TILT_ROOM = 0.1f;
    /// On a tablet on its side, how far the rim's foot stands at most above the user's hand line, in card heights.
    static constexpr float RIM_ABOVE_HAND_LINE = 0.27f;
    /// The least length of the partner's held cards closed up beside its plate, in card widths.
    static constexpr float TOP_HAND_LEAST_CARDS = 1.5f;

    CorvanePlayfield* corvanePlayfield = nullptr;
    CorvanePlayfieldLayoutValues layoutValues;
    /// Normalised (0..1 of the camera rect) anchors, in the order bottom, left, top, right.
    std::array<Vector2, 4> hudAnchors{};
    Vector2 allyScoreBoxAnchor, opponentScoreBoxAnchor;
    /// The score boxes' scale as last laid out.
    float scoreBoxScale = 1;
    /// The share of its usual size the table's cards keep in a room narrowed by a bar on the toolbar.
    float roomScale = 1;
    /// The user's hand line above the table's bottom as laid out before a popup's room lowered it.
    float handYOffsetWithoutPopup = 0;
    /// How far below the table's bottom a hand lowered beneath a popup may sink, in card heights.
    static constexpr float HAND_LEAST_SHOWN = 0.5f;

    CorvanePlayfieldPositionerBase(CorvanePlayfield* owner, Shared<CorvanePlayfieldParameters> parameters);

    const Shared<CorvanePlayfieldParameters>& playfieldParameters() const { return playfieldParameters_; }
    /// A parameter at the current camera rect.
    float P(const KivoAspectRatioLerpedValue& value) const { return value.GetValue(cameraRect); }

    Vector2 GetFloatingButtonOffset() override;
    int GetFloatingButtonPivot() override { return 0; }
    void LayoutCardStacks() override;
    Rect GetPlayfieldRect() override;
    float GetPlayfieldBottomOffset() override;
    float CalculateCardWidth(const Rect& forCameraRect) override;
    bool WantsLayoutAgain() override;

    virtual void LayoutForOrientation(const Rect& playfieldRect, CorvanePlayfieldLayoutValues& values);
    virtual void GetTrickCenterLayoutValues(const Rect& playfieldRect, CorvanePlayfieldLayoutValues& values) = 0;

    Rect GetBorderAreaRect();
    /// The camera rect the rim is sized against: it ends on a bar that stands on the toolbar.
    Rect GetBorderCameraRect();
    Vector2 GetBorderAreaSizeInCanvasSpace();
    float CalculateMinimumBorderSpriteScale(const Rect& forCameraRect);
    void CalculateCardSize(const Rect& playfieldRect);
    void PositionBidPips();
    /// Moves a row of trick pips that would lie on a plate, held cards or a score box to a free spot by its seat;
    /// `place` holds the rows' anchored positions. Whether any row moved.
    bool KeepBidPipsClear(std::array<Vector2, 4>& place);
    /// Lays the trick pips out again once a plate, a score box or the toolbar shows that was hidden when they were
    /// last laid out: a view over the table hides those for a while, and a layout meanwhile keeps no row off them.
    void KeepBidPipsClearOfShownViews();
    /// The turn-timer label: the table's centre during bidding, else the trick spot of the seat to play.
    void PositionTurnTimerLabel();
    void DebugDrawRect(const Rect&) {}
    float cardHeight() const { return cardRect.height; }
    float cardWidth() const { return cardRect.width; }
    /// Moves a side or top seat's bubble that the bidding panel, a score box or a seat would cover to the
    /// nearest free spot by its seat, and back to its place once that spot is free again.
    void KeepBubblesClear();
    /// The same for the running game's table, when there is one.
    static void KeepTableBubblesClear();
    /// Upright, the other seats' held cards on screen (pixels, y up: left, bottom, right, top) as laid out; none
    /// on a screen on its side.
    std::vector<std::array<float, 4>> CrowdedHeldCardsOnScreen(const Camera* tableCamera) const;
    /// On a screen on its side, the side seats' held cards on screen (pixels, y up) as laid out; none elsewhere.
    std::vector<std::array<float, 4>> SidewaysHeldCardsOnScreen(const Camera* tableCamera) const;
    /// Upright on a phone, keeps the side hands below the top seat's plate and above their own plates with room
    /// for a bid between, closing up their cards where the room is short.
    void KeepSideHandsBetweenPlates(CorvanePlayfieldLayoutValues& values);
    /// Upright on a phone of at least `TALL_PHONE_ASPECT`, not on a tablet.
    bool IsTallPhoneTable() const;
    /// On a tablet held sideways, where the decision popup stands on screen (pixels, y up: left, bottom, right,
    /// top): the table makes room for it, the user's hand lying lower and the right seat stepping out.
    std::optional<std::array<float, 4>> popupRoom;
    /// Sets that room on the running table, laying it out again when it changed; none gives it back.
    static void MakeTableRoomForPopup(const std::optional<std::array<float, 4>>& extent);
    /// Where the user's hand stands on screen as laid out (pixels, y up: left, bottom, right, top), its top
    /// taking in the fan's tilted cards and a card a hint raises; for the running table, none without one.
    static std::optional<std::array<float, 4>> TableUserHandOnScreen();
    /// The top of the running table's hand on screen (pixels, y up) as laid out without a popup's room, and
    /// the lowest it may sink to beneath a popup, half of its cards still above the table's foot; none
    /// without a table.
    static std::optional<std::array<float, 2>> TableUserHandReachOnScreen();
    /// Where the partner's held cards lie on screen as laid out (pixels, y up: left, bottom, right, top), the row's
    /// full band; none without a table or with the partner holding no card.
    static std::optional<std::array<float, 4>> TablePartnerRowOnScreen();
    /// Where the kitty's cards in view stand on screen (pixels, y up: left, bottom, right, top) on the running
    /// table; none without a table or with no kitty card shown.
    static std::optional<std::array<float, 4>> TableKittyOnScreen();
    /// The running table's `CrowdedHeldCardsOnScreen`: upright the other seats' held cards; none on a screen on
    /// its side or without a table.
    static std::vector<std::array<float, 4>> TableHeldCardsOnScreen();
    /// A world point normalised to the camera rect and clamped to 0..1; 0 on an axis without extent.
    Vector2 NormalizeToCameraRect(Vector2 worldPoint) const;

  protected:
    /// Score-box anchors; the opponents' box sits at the top in portrait.
    void PositionScoreBoxes(const Rect& playfieldRect, bool opponentAtTop);
    /// The boxes' scale that leaves them beside the toolbar when they share its row (1 when they fit or
    /// stand above it); moves the anchors so that the shrunk boxes keep their corners' margins.
    float FitScoreBoxesBesideToolbar(const CorvaneTeamScoreBoxController& boxes);
    /// Lowers an anchor whose box would reach up under the top bar to stand just below it.
    void KeepScoreBoxesBelowHeader(const CorvaneTeamScoreBoxController& boxes);
    /// The seats' bubbles beside their displays and the emote menu on the user's seat.
    void PositionEmotes();
    void PositionBoostWidget(const Rect& playfieldRect);
    /// The score boxes for this orientation's playfield rect; laid out after the seats.
    virtual void PositionScoreBoxesForOrientation(const Rect& playfieldRect) = 0;
    /// Steps the right seat's display off a score box it would stand over: up where it stands mostly above the
    /// box and has the room there, else down below it.
    void KeepRightSeatClearOfScoreBoxes();
    /// Whether the right seat's display stands over either score box.
    bool RightSeatMeetsAScoreBox();
    /// Shortens the side hands from their feet, upright, to end above the user's seat and box below them.
    void KeepSideHandsAboveUserSeatAndBox(const Rect& playfieldRect, CorvanePlayfieldLayoutValues& values);
    /// Upright, raises the right seat's display onto its held cards, no higher than their top, off the
    /// partnership's box and the user's hand below it.
    void KeepRightSeatClearOfUserBoxAndHand();
    /// On a tablet on its side, steps the partner's display towards the partnership's box and closes up its held
    /// cards, so that the two stand side by side.
    void KeepTopHandClearOfTopSeat(const Rect& playfieldRect, CorvanePlayfieldLayoutValues& values);
    /// Steps the left and right seats' displays out to the window's edges off the top seat they would meet.
    void KeepSideSeatsClearOfTopSeat();
    /// Steps the user's seat display down, no lower than the table's bottom (upright, than its hand's top),
    /// off a left seat or, upright, a left hand it would meet.
    void KeepUserSeatClearOfLeftSeat(const Rect& playfieldRect, const CorvanePlayfieldLayoutValues& values);
    /// Sideways, narrows the hand's region, closing up its cards, where they would reach the user's seat.
    void KeepHandClearOfUserSeat(const Rect& playfieldRect, CorvanePlayfieldLayoutValues& values);
    /// The top of the user's hand in world units for a hand line `yOffset` above the table's bottom.
    float UserHandTop(const Rect& playfieldRect, float yOffset) const;
    /// A phone's table on its side, whose bottom is the toolbar's top: the hand's cards keep their feet above it.
    bool KeepsHandFeetAboveTableBottom() const;
    /// How far below the hand's line its outer cards' feet reach, turned along the fan, in world units.
    float HandFeetBelowLine() const;
    /// The same, unrounded, for a fan of `cards`: below zero where the arc lifts the outer cards' feet above it.
    float FeetBelowLine(int cards) const;
    /// On a tablet on its side, raises the hand's line off the toolbar and the trick above the hand.
    void KeepTabletHandAboveToolbar(const Rect& playfieldRect);
    /// Steps the partnership's box down off a side trick spot's foot, no lower than the hand.
    void KeepAllyBoxClearOfSideTrickSpots();
    /// Lays the user's hand lower, clear of the popup the table makes room for.
    void LowerHandBelowPopup(const Rect& playfieldRect, CorvanePlayfieldLayoutValues& values);
    /// Steps the right seat's display off the popup: down below it, beside the user's hand, where it fits above
    /// the table's bottom, the side hands then ending above it, else out towards the window's edge.
    void KeepRightSeatClearOfPopup(const Rect& playfieldRect, CorvanePlayfieldLayoutValues& values);
    /// How far the bottom bar stands above the toolbar, in world units (0 with nothing on the toolbar).
    float GetRaisedBarHeight();
    /// The part of the bottom bar, in canvas units, that stands in a corner beside the table instead of
    /// below it: a phone on its side shows the timed-event bar as its button alone, above the partnership's box,
    /// and a tablet on its side beside the hand.
    float CornerBarHeight();
    /// The top, in world units, of a running event's widget that stands below the side hands' top `handsTop`
    /// and under a side hand; none while no event's widget shows.
    std::optional<float> EventWidgetTopBelowSideHands(const Rect& playfieldRect,
                                                      const CorvanePlayfieldLayoutValues& values, float handsTop);
    /// Upright, how far above the screen's foot the top of a running event's widget stands, in world units;
    /// none on a screen on its side or while no event's widget shows.
    std::optional<float> EventWidgetTopUpright();
    /// The table laid out for a screen on its side, whose short height a bar on the toolbar squeezes.
    virtual bool IsSideways() const { return false; }

  private:
    Shared<CorvanePlayfieldParameters> playfieldParameters_;
    /// A tablet's table laid out with the timed-event bar's button in the corner, which it leaves for the
    /// events button; an events button that shows later has the table laid out again.
    bool cornerLaidOut_ = false;
    /// Upright, whether the table was laid out above a running event's widget: the widget stands at the right
    /// edge where the hand's last card reaches, and one that comes or goes has the table laid out again.
    bool widgetLaidOut_ = false;
    /// The hand's region that keeps it clear of the user's seat beside it, and the hand's count it was laid out
    /// for; a hand that grows past that room, or shrinks back, has the table laid out again.
    std::optional<float> handRoomBesideSeat_;
    int handCountLaidOut_ = 0;
    /// Which of the plates, the score boxes and the toolbar showed when the trick pips were last laid out, a bit each.
    unsigned pipObstaclesLaidOut_ = 0;
    unsigned ShownPipObstacles() const;
    bool HandOutgrewSeatRoom() const;
    /// Upright, the top of the user's hand that its seat and the partnership's box keep above, in world units.
    float HandTopUnderSeats(const Rect& playfieldRect, float yOffset) const;
    /// Whether the hand went to the dealer's six, or back, since the layout (upright with a bar).
    bool DealersSixCameOrWent();
    /// How far the user's and the partner's trick spots stand above their places about the trick's centre, on a
    /// tablet on its side, to clear the hand risen off the toolbar.
    float upperTrickSpotsRise_ = 0;
    /// A fan's width for `steps` steps of `spread` card widths.
    float HandSpread(float spread, float steps) const;
    /// Whether the events button would take the tablet's corner from the bar's button.
    static bool EventsButtonStandsBesideTheBar();
    /// Where the user's fanned hand stands as laid out, in world units (left, bottom, right, top): its cards as
    /// they spread in its region, the outer ones turned along the arc.
    std::array<float, 4> UserHandExtent(const Rect& playfieldRect) const;
    /// The same for a fan of `cards`.
    std::array<float, 4> UserHandExtent(const Rect& playfieldRect, int cards) const;
    /// The user's hand as the seats beside it must keep clear of: fanned for at least a dealt hand, which a hand laid
    /// out before the deal, or after a few tricks, still comes to hold.
    std::array<float, 4> UserHandExtentForSeats(const Rect& playfieldRect) const;
};

class CorvanePlayfieldPortraitPositioner : public CorvanePlayfieldPositionerBase {
  public:
    using CorvanePlayfieldPositionerBase::CorvanePlayfieldPositionerBase;
    CorvanePlayfieldParametersPortrait* portraitParams() const;
    void PositionScoreBoxesForOrientation(const Rect& playfieldRect) override;
    void GetTrickCenterLayoutValues(const Rect& playfieldRect, CorvanePlayfieldLayoutValues& values) override;
};

class CorvanePlayfieldLandscapePositioner : public CorvanePlayfieldPositionerBase {
  public:
    using CorvanePlayfieldPositionerBase::CorvanePlayfieldPositionerBase;
    CorvanePlayfieldParametersLandscape* landscapeParams() const;
    bool IsSideways() const override { return true; }
    void PositionScoreBoxesForOrientation(const Rect& playfieldRect) override;
    void GetTrickCenterLayoutValues(const Rect& playfieldRect, CorvanePlayfieldLayoutValues& values) override;
};
