#include "game/ui/CorvaneUISupport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "cardtable/cards/KivoResourceDefinition.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CorvaneAudioManager.h"
#include "game/app/CorvaneGameManager.h"
#include "game/logic/CorvaneGameLogic.h"
#include "game/seats/CorvanePlayerBubble.h"
#include "game/seats/CorvanePlayerHUD.h"
#include "game/seats/CorvaneTeamScoreBox.h"
#include "game/table/CorvaneCardLoader.h"
#include "game/table/CorvanePlayfieldPositioner.h"
#include "game/ui/CorvaneUIManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/menus/hud/KivoHintsBannerController.h"
#include "ui/views/KivoPresentation.h"
#include "util/ui/RectTransformExtensions.h"

namespace corvane_ui {
CorvaneGameLogic* GameLogic() {
    CorvaneGameManager* gm = CorvaneGameManager::AsGM();
    return gm ? gm->gameLogic.get() : nullptr;
}

CorvaneModelRound* CurrentRound() {
    CorvaneGameLogic* logic = GameLogic();
    return logic ? logic->round() : nullptr;
}

CorvaneCardLoader* CardLoader() {
    CorvaneGameManager* gm = CorvaneGameManager::AsGM();
    return gm ? dynamic_cast<CorvaneCardLoader*>(gm->cardLoader.get()) : nullptr;
}

KivoCardFaceDefinition* CurrentCardFace() {
    CorvaneGameLogic* logic = GameLogic();
    return logic ? logic->CurrentCardFace().get() : nullptr;
}

void PlaySound(KivoAudioHook CorvaneAudioHooks::*hook) {
    auto audio = CorvaneAudioManager::gameInstance();
    if (!audio || !audio->audioHooks) return;
    audio->PlayAudioHook(&((*audio->audioHooks).*hook));
}

std::pair<int, bool> SuggestedBid() {
    CorvaneGameLogic* logic = GameLogic();
    if (!logic || !logic->round()) return {0, false};
    return logic->AskBotToPlaceBid();
}

bool IsLeaguesTutorialDeal(int n) {
    CorvaneGameLogic* logic = GameLogic();
    return logic && logic->IsLeaguesTutorialDeal(n);
}
void PlaceAtPresentedSpot(KivoIPresentableUIView& view) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui || !ui->IsViewDisplayed(&view)) return;
    KivoPresentationParams* params = view.GetPresentationParams();
    Transform* target = view.GetPresentationTarget();
    if (!params || !target) return;
    const KivoPresentationParameter& present = params->presentParameters;
    if (present.animationType != AnimationType::Position || present.toDirection == KivoAnchor::None) return;
    // The same end the show slide computes.
    const Vector2 size = ui->CalculateViewSize(*target);
    const float gap = KivoUIManagerBase::GAP_FROM_ANCHOR_FACTOR;
    const Vector2 spot = ui->GetCanvasPosition(present.toDirection, {size.x / gap, size.y / gap});
    // Held as an offset from its anchor, against the canvas's new size (the table's views fill the
    // canvas): the parent's rectangle may keep its old shape until the turn has been laid out.
    auto* rect = dynamic_cast<RectTransform*>(target);
    const Vector2 canvas = ui->GetCanvasSize();
    if (rect && rect->anchorMin() == rect->anchorMax()) {
        const Vector2 anchor = rect->anchorMin();
        rect->setAnchoredPosition({spot.x - (anchor.x - 0.5f) * canvas.x, spot.y - (anchor.y - 0.5f) * canvas.y});
        return;
    }
    target->setLocalPosition({spot.x, spot.y, 0});
}

namespace {
// A popup's rectangle on screen (pixels, y up: left, bottom, right, top) as it stands once its opening clip,
// which scales it about its pivot, has run.
std::optional<std::array<float, 4>> RestingOnScreen(const RectTransform& rect) {
    Canvas* canvas = rect.canvas();
    if (!canvas) return std::nullopt;
    canvas = canvas->rootCanvas();
    const Camera* camera = nullptr;
    if (canvas->renderMode() != CanvasRenderMode::ScreenSpaceOverlay)
        camera = canvas->worldCamera ? canvas->worldCamera.get() : Camera::main();
    const Vector3 pivot = rect.position(), scale = rect.localScale();
    std::array<float, 4> e{1e30f, 1e30f, -1e30f, -1e30f};
    for (Vector3 c : rect.GetWorldCorners()) {
        if (std::fabs(scale.x) > 0.01f) c.x = pivot.x + (c.x - pivot.x) / scale.x;
        if (std::fabs(scale.y) > 0.01f) c.y = pivot.y + (c.y - pivot.y) / scale.y;
        const Vector3 p = camera ? camera->WorldToScreenPoint(c) : c;
        e[0] = std::min(e[0], p.x), e[1] = std::min(e[1], p.y);
        e[2] = std::max(e[2], p.x), e[3] = std::max(e[3], p.y);
    }
    if (e[2] <= e[0] || e[3] <= e[1]) return std::nullopt;
    return e;
}

// The foot of the top bar (pixels, y up), or none without a header.
std::optional<float> TopBarFootOnScreen() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoHeaderElements* header = ui && ui->inGameHeader ? ui->inGameHeader->currentlyDisplayedElement() : nullptr;
    if (!header || !header->node().activeInHierarchy()) return std::nullopt;
    std::optional<float> foot;
    for (RectTransform* rect : {header->sizeTransform.get(),
                                header->bannerBG ? header->bannerBG->node().transformAs<RectTransform>() : nullptr})
        if (rect && rect->node().activeInHierarchy())
            if (auto e = RestingOnScreen(*rect)) foot = foot ? std::min(*foot, (*e)[1]) : (*e)[1];
    return foot;
}

// A phone on its side whose popup met the top bar keeps the hand lowered until the popup has gone: measured
// against the lowered hand the popup would no longer need the room.
bool handLoweredForPopup = false;

std::optional<std::array<float, 4>> SeatOnScreen(CorvanePlayerHUDController* huds, int seat) {
    CorvanePlayerHUD* hud = huds ? huds->GetActiveHUDByIndex(seat) : nullptr;
    auto* rect = hud && hud->node().activeInHierarchy() ? hud->node().transformAs<RectTransform>() : nullptr;
    return rect ? RestingOnScreen(*rect) : std::nullopt;
}

// The smallest size, in canvas units at the layer's scale 1, at which the panel draws its words.
std::optional<float> SmallestWords(const RectTransform& root, const RectTransform& panel) {
    // Measured as the panel stands at rest, once its opening clip has run.
    const float layer = root.node().transform().lossyScale().y * panel.localScale().y;
    if (std::fabs(panel.localScale().y) < 0.01f || std::fabs(layer) < 1e-6f) return std::nullopt;
    std::optional<float> least;
    for (Label* label : panel.node().GetComponentsInChildren<Label>())
        if (label->node().activeInHierarchy() && !label->text().empty()) {
            const float size = label->appliedFontSize() * label->node().transform().lossyScale().y / layer;
            least = least ? std::min(*least, size) : size;
        }
    return least;
}

bool Across(const std::array<float, 4>& a, float left, float right) { return a[0] < right && left < a[2]; }

// The last search for a spot clear of the table's plates, by everything it read: a popup stands still
// for many frames, each asking again with the same figures, and a panel that must shrink tries every
// size down to its words' before it fits.
struct SpotSearch {
    std::vector<float> asked;
    std::optional<std::pair<float, std::array<float, 2>>> found;
};
SpotSearch& LastSpotSearch() {
    static SpotSearch last;
    return last;
}
}  // namespace

void FitPopupBesideSeats(RectTransform& root, const RectTransform& panel) {
    // Canvas units kept clear between the panel and a seat, and the least share it is drawn at.
    constexpr float gap = 24, minScale = 0.6f;
    // The share of the kitty's height that shows below a popup for its cards' corners to be read.
    constexpr float kReadable = 0.25f;
    // The least size, in canvas units, that the panel's words are drawn at where a spot of their own is found.
    constexpr float kReadingSize = 52;
    float scale = 1;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    CorvanePlayerHUDController* huds = CorvanePlayerHUDController::gameInstance();
    CorvanePlayerHUD* seat = huds ? huds->GetActiveHUDByIndex(3) : nullptr;
    auto* seatRect = seat ? seat->node().transformAs<RectTransform>() : nullptr;
    const Vector2 canvas = ui ? ui->GetCanvasSize() : Vector2{0, 0};
    const bool landscape = KivoUIManagerBase::isLandscape();
    // A tablet's table makes room for its full-size panel instead, whose buttons would be too small to tap.
    const bool tabletSideways = ui && landscape && ui->isTablet();
    if (ui && seatRect && landscape && !tabletSideways && canvas.x > 0) {
        // The layer scales about the canvas's middle, so the panel's right edge comes in by the scale
        // measured from there.
        const float middle = canvas.x / 2;
        const float seatLeft = RectTransformExtensions::GetScreenSpaceRect(*seatRect).x / ui->GetCanvasScaleFactor().x;
        const float pivotX = panel.anchorMin().x * canvas.x + panel.anchoredPosition().x;
        const float reach = pivotX - middle + (1 - panel.pivot().x) * panel.rect().width;
        if (reach > 0) scale = std::clamp((seatLeft - gap - middle) / reach, minScale, 1.0f);
    }

    // The panel is measured where its layout put it at full size, the layer's scale and offset taken out, and
    // placed from there for the scale it is drawn at.
    const Vector2 perUnit = ui ? ui->GetCanvasScaleFactor() : Vector2{0, 0};
    std::optional<std::array<float, 4>> at = RestingOnScreen(panel);
    const std::optional<std::array<float, 4>> user = SeatOnScreen(huds, 0);
    const Vector2 was = root.anchoredPosition();
    const float wasScale = root.localScale().x;
    const Vector2 middle{static_cast<float>(Camera::screenWidth()) / 2, static_cast<float>(Camera::screenHeight()) / 2};
    std::array<float, 4> full{};
    Vector2 shift{0, 0};
    bool ownSpot = false;
    const bool measured = at && perUnit.x > 0 && perUnit.y > 0 && std::fabs(wasScale) > 0.01f;
    if (measured) {
        const std::array<float, 4>& now = *at;
        for (int i = 0; i < 4; ++i) {
            const float c = i % 2 ? middle.y : middle.x, off = i % 2 ? was.y * perUnit.y : was.x * perUnit.x;
            full[i] = wasScale == 1 ? now[i] - off : c + (now[i] - off - c) / wasScale;
        }
        auto scaled = [&](float s) {
            if (s == 1) return full;
            return std::array<float, 4>{middle.x + (full[0] - middle.x) * s, middle.y + (full[1] - middle.y) * s,
                                        middle.x + (full[2] - middle.x) * s, middle.y + (full[3] - middle.y) * s};
        };
        std::array<float, 4> p = scaled(scale);
        const float gx = gap * perUnit.x, gy = gap * perUnit.y;
        auto meets = [&](const std::array<float, 4>& o) {
            return p[0] + shift.x * perUnit.x < o[2] + gx && o[0] - gx < p[2] + shift.x * perUnit.x &&
                   p[1] < o[3] + gy && o[1] < p[3];
        };
        // The panel keeps off the user's seat, sideways standing to its right.
        if (landscape && user && meets(*user)) shift.x = ((*user)[2] + gx - p[0]) / perUnit.x;
        // Then it rises above what stands below it: upright the user's seat, and the partnership's box and
        // the hand, but for a tablet's on its side, which lies lower instead.
        std::vector<std::array<float, 4>> below;
        if (user && !landscape) below.push_back(*user);
        auto* boxes = CorvaneTeamScoreBoxController::gameInstance();
        if (boxes)
            if (RectTransform* box = boxes->GetTeamScoreBoxTransform(true); box && box->node().activeInHierarchy())
                if (auto e = RestingOnScreen(*box)) below.push_back(*e);
        if (!tabletSideways)
            if (auto hand = CorvanePlayfieldPositionerBase::TableUserHandOnScreen()) below.push_back(*hand);
        float lift = 0;
        for (const std::array<float, 4>& o : below)
            if (meets(o)) lift = std::max(lift, o[3] + gy - p[1]);
        const std::optional<std::array<float, 4>> top = SeatOnScreen(huds, 2);
        const std::optional<float> bar = TopBarFootOnScreen();
        // No higher than the partner's seat above it allows, nor into the top bar.
        if (lift > 0 && top && meets({(*top)[0], p[1], (*top)[2], p[3]}))
            lift = std::min(lift, std::max(0.0f, (*top)[1] - gy - p[3]));
        if (lift > 0 && bar) {
            const float room = std::max(0.0f, *bar - gy - p[3]);
            // Sideways the hand then lowers beneath the popup instead, and stays there while it is up.
            if (room < lift - 0.5f && landscape) handLoweredForPopup = true;
            lift = std::min(lift, room);
        }
        // Where that leaves the words under reading size or the partner's plate covered (sideways, shrunk off the
        // right seat) or hides the kitty (upright), the panel takes the largest size that the room between the seats
        // holds, no smaller than its words allow.
        // Asked only where a spot of its own may be needed: the panel's labels are walked for it.
        std::optional<std::optional<float>> smallest;
        auto words = [&] {
            if (!smallest) smallest = SmallestWords(root, panel);
            return *smallest;
        };
        auto readable = [&] { return words() && *words() > 0 ? std::min(1.0f, kReadingSize / *words()) : 1.0f; };
        const std::optional<std::array<float, 4>> kitty = CorvanePlayfieldPositionerBase::TableKittyOnScreen();
        // Places the panel at scale `s` with its top at `ceiling`, within `left` and `right` where it can.
        auto stand = [&](float s, float ceiling, float left, float right) {
            scale = s;
            p = scaled(s);
            float dx = 0;
            if (p[2] > right) dx = right - p[2];
            if (p[0] + dx < left) dx = left - p[0];
            shift = {dx / perUnit.x, (ceiling - p[3]) / perUnit.y};
            lift = ceiling - p[3];
            ownSpot = true;
        };
        // The partner's plate that a shrunk panel still stands over, where the lift left it.
        const bool overTop = top && Across(*top, p[0] + shift.x * perUnit.x, p[2] + shift.x * perUnit.x) &&
                             p[1] + lift < (*top)[3] && (*top)[1] < p[3] + lift;
        // Sideways on a phone the partner's held cards lie below the top bar, where the panel would hide them.
        const std::optional<std::array<float, 4>> row =
            landscape && !tabletSideways ? CorvanePlayfieldPositionerBase::TablePartnerRowOnScreen() : std::nullopt;
        const bool overRow = row && Across(*row, p[0] + shift.x * perUnit.x, p[2] + shift.x * perUnit.x) &&
                             p[1] + lift < (*row)[3] && (*row)[1] < p[3] + lift;
        if (landscape && !tabletSideways && words() &&
            ((scale < 1 && (scale * *words() < kReadingSize - 0.5f || overTop)) || overRow)) {
            const std::optional<std::array<float, 4>> leftSeat = SeatOnScreen(huds, 1),
                                                      rightSeat = SeatOnScreen(huds, 3);
            const auto reach = CorvanePlayfieldPositionerBase::TableUserHandReachOnScreen();
            const auto hand = CorvanePlayfieldPositionerBase::TableUserHandOnScreen();
            if (leftSeat && rightSeat && reach && hand) {
                const float left = (*leftSeat)[2] + gx, right = (*rightSeat)[0] - gx;
                float ceiling = static_cast<float>(Camera::screenHeight());
                if (bar) ceiling = std::min(ceiling, *bar - gy);
                if (top && Across(*top, left, right)) ceiling = std::min(ceiling, (*top)[1] - gy);
                if (row && Across(*row, left, right)) ceiling = std::min(ceiling, (*row)[1] - gy);
                // The user's seat and the boxes in the way, by the half of the screen they stand in.
                float floor = 0;
                std::vector<std::array<float, 4>> fixed;
                if (user) fixed.push_back(*user);
                if (boxes)
                    for (bool ally : {true, false})
                        if (RectTransform* box = boxes->GetTeamScoreBoxTransform(ally);
                            box && box->node().activeInHierarchy())
                            if (auto e = RestingOnScreen(*box)) fixed.push_back(*e);
                for (const std::array<float, 4>& o : fixed)
                    if (!Across(o, left, right))
                        continue;
                    else if (o[1] + o[3] < 2 * middle.y)
                        floor = std::max(floor, o[3] + gy);
                    else
                        ceiling = std::min(ceiling, o[1] - gy);
                const bool handBelow = Across(*hand, left, right);
                const float width = full[2] - full[0], height = full[3] - full[1];
                auto fits = [&](float lowest) {
                    return std::min({1.0f, (right - left) / width, (ceiling - std::max(floor, lowest)) / height});
                };
                const float asItLies = fits(handBelow ? (*reach)[0] + gy : 0),
                            lowered = fits(handBelow ? (*reach)[1] + gy : 0);
                if (width > 0 && height > 0 && std::max(asItLies, readable()) <= lowered + 1e-4f) {
                    stand(std::max(asItLies, readable()), ceiling, left, right);
                    // The hand lowers beneath a panel that reaches down into it, as far as the panel needs.
                    handLoweredForPopup = handBelow && p[1] + lift < (*reach)[0] + gy;
                }
            }
        }
        // On a tablet on its side the right seat's plate belongs beside its held cards, level with the left one's:
        // where the room between the two plates holds the panel at full size, whose buttons must stay a touch target,
        // it stands there, low enough to hide the kitty's foot rather than leave a sliver of it showing. Elsewhere
        // that seat steps down beside the hand instead.
        if (tabletSideways)
            if (const std::optional<std::array<float, 4>> leftSeat = SeatOnScreen(huds, 1)) {
                const std::array<float, 4>& l = *leftSeat;
                // The right seat's own place mirrors the left one's; it may stand stepped down already.
                float left = l[2] + gx;
                const float right = static_cast<float>(Camera::screenWidth()) - l[2] - gx;
                const float width = full[2] - full[0], height = full[3] - full[1];
                float ceiling = p[3] + lift;
                if (kitty && Across(*kitty, left, right) && ceiling - height > (*kitty)[1] &&
                    ceiling - height < (*kitty)[3] && height >= (*kitty)[3] - (*kitty)[1])
                    ceiling = (*kitty)[1] + height;
                if (user && ceiling - height < (*user)[3] && (*user)[1] < ceiling)
                    left = std::max(left, (*user)[2] + gx);
                if (scale == 1 && ceiling - height < l[3] && l[1] < ceiling && right - left >= width - 0.5f)
                    stand(1, ceiling, left, right);
            }
        // Upright, a popup that leaves too little of the kitty's cards in view to read stands below them where
        // the room above what stands below holds it, else above the part to be read.
        if (kitty && !landscape) {
            const std::array<float, 4>& k = *kitty;
            const float foot = p[1] + lift - k[1], height = k[3] - k[1];
            if (p[0] < k[2] && k[0] < p[2] && p[1] + lift < k[3] && k[1] < p[3] + lift && foot < kReadable * height) {
                const float down = p[3] - (k[1] - gy);
                float floor = 0;
                for (const std::array<float, 4>& o : below)
                    if (p[0] < o[2] + gx && o[0] - gx < p[2]) floor = std::max(floor, o[3] + gy);
                if (p[1] - down >= floor) {
                    lift = -down;
                } else {
                    float ceiling = static_cast<float>(Camera::screenHeight());
                    if (bar) ceiling = std::min(ceiling, *bar - gy);
                    std::vector<std::array<float, 4>> above;
                    if (top) above.push_back(*top);
                    if (boxes)
                        if (RectTransform* box = boxes->GetTeamScoreBoxTransform(false);
                            box && box->node().activeInHierarchy())
                            if (auto e = RestingOnScreen(*box)) above.push_back(*e);
                    // The lowest foot of what stands above a panel across `left` to `right`.
                    auto ceilingOver = [&](float left, float right) {
                        float c = ceiling;
                        for (const std::array<float, 4>& o : above)
                            if (Across(o, left - gx, right + gx)) c = std::min(c, o[1] - gy);
                        return c;
                    };
                    const float least = std::max(floor, k[1] + kReadable * height);
                    const float over = ceilingOver(full[0], full[2]);
                    const float s = std::min(1.0f, (over - least) / (full[3] - full[1]));
                    if (s >= readable()) {
                        stand(s, over, 0, static_cast<float>(Camera::screenWidth()));
                    } else if (top) {
                        // Too low under the partner's plate: at reading size beside it, under the box there, and
                        // between the side seats.
                        const float r = readable(), w = (full[2] - full[0]) * r, h = (full[3] - full[1]) * r;
                        const std::optional<std::array<float, 4>> leftSeat = SeatOnScreen(huds, 1),
                                                                  rightSeat = SeatOnScreen(huds, 3);
                        const float leftmost = leftSeat ? (*leftSeat)[2] + gx : 0;
                        const float rightmost =
                            rightSeat ? (*rightSeat)[0] - gx : static_cast<float>(Camera::screenWidth());
                        for (const float left : {(*top)[2] + gx, (*top)[0] - gx - w}) {
                            if (left < leftmost || left + w > rightmost) continue;
                            const float c = ceilingOver(left, left + w);
                            if (c - least < h) continue;
                            stand(r, c, left, left + w);
                            break;
                        }
                    }
                }
            }
        }
        // Upright, a panel that still stands over a seat, a box or the hand where that left it (a 3:4 window, whose
        // partner's plate leaves too little room above them) takes the largest size, no smaller than its words
        // allow, at which a spot nearest its own holds it clear of them all.
        if (!landscape) {
            std::vector<std::array<float, 4>> keep;
            for (int s = 0; s < 4; ++s)
                if (auto e = SeatOnScreen(huds, s)) keep.push_back(*e);
            if (boxes)
                for (bool ally : {true, false})
                    if (RectTransform* box = boxes->GetTeamScoreBoxTransform(ally);
                        box && box->node().activeInHierarchy())
                        if (auto e = RestingOnScreen(*box)) keep.push_back(*e);
            // On a phone the side hands reach in under the panel's width: their cards stay in view too. The kitty
            // may be covered, the panel showing the up-card itself.
            const std::vector<std::array<float, 4>> held = CorvanePlayfieldPositionerBase::TableHeldCardsOnScreen();
            keep.insert(keep.end(), held.begin(), held.end());
            // A side seat whose held cards come down onto its plate has room for the bid in its bubble only beside
            // the plate, on its inner side and level with its foot: the panel leaves it that, so that the bubble
            // need not stand between the panel and the user's plate.
            if (CorvaneUIManager* game = CorvaneUIManager::gameInstance(); game && game->playerBubblesController)
                if (auto* shown = dynamic_cast<CorvanePlayerBubblesElement*>(
                        game->playerBubblesController->currentlyDisplayedElement()))
                    for (int s : {1, 3}) {
                        const std::optional<std::array<float, 4>> plate = SeatOnScreen(huds, s);
                        CorvanePlayerBubble* bubble = shown->Seat(s);
                        auto* rect = bubble && bubble->node().activeInHierarchy()
                                         ? bubble->node().transformAs<RectTransform>()
                                         : nullptr;
                        const std::optional<std::array<float, 4>> b = rect ? RestingOnScreen(*rect) : std::nullopt;
                        if (!plate || !b) continue;
                        const std::array<float, 4>& o = *plate;
                        const float width = rect->sizeDelta().x > 0 && bubble->defaultWidth > 0
                                                ? ((*b)[2] - (*b)[0]) * bubble->defaultWidth / rect->sizeDelta().x
                                                : (*b)[2] - (*b)[0];
                        const float height = (*b)[3] - (*b)[1];
                        const bool roomAbove =
                            std::none_of(held.begin(), held.end(), [&](const std::array<float, 4>& h) {
                                return Across(h, o[0], o[2]) && h[1] >= o[1] && h[1] - o[3] < height + 2 * gy;
                            });
                        if (roomAbove) continue;
                        const bool innerIsRight = o[0] + o[2] < static_cast<float>(Camera::screenWidth());
                        keep.push_back(innerIsRight
                                           ? std::array<float, 4>{o[2], o[1], o[2] + gx + width, o[1] + height}
                                           : std::array<float, 4>{o[0] - gx - width, o[1], o[0], o[1] + height});
                    }
            // Nor lower than the hand, across the screen, with the toolbar and the features' buttons below it.
            float floor = 0;
            if (auto hand = CorvanePlayfieldPositionerBase::TableUserHandOnScreen())
                keep.push_back(*hand), floor = (*hand)[3] + gy;
            std::array<float, 4> q = scaled(scale);
            const Vector2 now{shift.x, ownSpot ? shift.y : lift / perUnit.y};
            q[0] += now.x * perUnit.x, q[2] += now.x * perUnit.x, q[1] += now.y * perUnit.y, q[3] += now.y * perUnit.y;
            const bool covers = std::any_of(keep.begin(), keep.end(), [&](const std::array<float, 4>& o) {
                return q[0] < o[2] && o[0] < q[2] && q[1] < o[3] && o[1] < q[3];
            });
            const float screenW = static_cast<float>(Camera::screenWidth());
            float ceiling = static_cast<float>(Camera::screenHeight());
            if (bar) ceiling = std::min(ceiling, *bar - gy);
            if (covers && words() && full[2] > full[0] && full[3] > full[1]) {
                std::vector<float> asked{q[0],     q[1],     q[2],  q[3],    full[0], full[1], full[2], full[3],
                                         middle.x, middle.y, floor, ceiling, screenW, gx,      gy,      readable()};
                for (const std::array<float, 4>& o : keep) asked.insert(asked.end(), o.begin(), o.end());
                SpotSearch& last = LastSpotSearch();
                if (asked != last.asked) {
                    last.asked = std::move(asked);
                    last.found.reset();
                    // Tops under the screen's and each plate's foot; sides against the middle, its own place and
                    // each plate's edges.
                    std::vector<float> tops{ceiling};
                    for (const std::array<float, 4>& o : keep) tops.push_back(o[1] - gy);
                    const float wasMiddle = (q[0] + q[2]) / 2, wasTop = q[3];
                    const float least = readable();
                    std::vector<float> sizes;
                    for (float s = 1; s > least; s -= 0.01f) sizes.push_back(s);
                    sizes.push_back(least);
                    // A spot is clear within the screen, the floor and the ceiling, and off every plate by the
                    // gap. The plates across a top's row are gathered once for all the sides tried on it.
                    std::vector<float> lefts;
                    std::vector<std::array<float, 2>> acrossRow;
                    for (const float s : sizes) {
                        const float w = (full[2] - full[0]) * s, h = (full[3] - full[1]) * s;
                        lefts.assign({wasMiddle - w / 2, middle.x - w / 2});
                        for (const std::array<float, 4>& o : keep) {
                            lefts.push_back(o[2] + gx);
                            lefts.push_back(o[0] - gx - w);
                        }
                        std::optional<std::array<float, 2>> best;
                        float bestFar = 0;
                        for (float t : tops) {
                            const float b = t - h;
                            if (b < floor || t > ceiling + 0.5f) continue;
                            acrossRow.clear();
                            for (const std::array<float, 4>& o : keep)
                                if (b < o[3] + gy && o[1] - gy < t) acrossRow.push_back({o[0] - gx, o[2] + gx});
                            for (float l : lefts) {
                                const float r = l + w;
                                if (l < 0 || r > screenW ||
                                    std::any_of(acrossRow.begin(), acrossRow.end(),
                                                [&](const std::array<float, 2>& o) { return l < o[1] && o[0] < r; }))
                                    continue;
                                const float far = std::fabs(l + w / 2 - wasMiddle) + std::fabs(t - wasTop);
                                if (!best || far < bestFar) best = std::array<float, 2>{l, t}, bestFar = far;
                            }
                        }
                        if (!best) continue;
                        last.found = {s, *best};
                        break;
                    }
                }
                if (last.found) {
                    const auto& [s, best] = *last.found;
                    scale = s;
                    p = scaled(s);
                    shift = {(best[0] - p[0]) / perUnit.x, (best[1] - p[3]) / perUnit.y};
                    ownSpot = true;
                }
            }
        }
        if (!ownSpot) shift.y = lift / perUnit.y;
        p = scaled(scale);
        p[0] += shift.x * perUnit.x, p[2] += shift.x * perUnit.x, p[1] += shift.y * perUnit.y,
            p[3] += shift.y * perUnit.y;
        *at = p;
    }
    // A layer never scaled is left as its layout made it, and one already at its scale as it stands. The
    // panel's own scale belongs to its opening clip, so its layer scales instead, grown by the inverse so
    // that it still spans the canvas.
    const bool rescaled = root.localScale().x != 1 || scale < 1;
    if (rescaled && std::fabs(root.localScale().x - scale) >= 0.001f) {
        root.setPivot({0.5f, 0.5f});
        root.setSizeDelta({canvas.x * (1 / scale - 1), canvas.y * (1 / scale - 1)});
        root.setLocalScale({scale, scale, 1});
    }
    if (measured && (std::fabs(shift.x - was.x) > 0.01f || std::fabs(shift.y - was.y) > 0.01f)) {
        root.setAnchoredPosition(shift);
        // A lesson under the panel's place on the table gives way to a panel standing lower there.
        if (CorvaneUIManager* game = ownSpot ? CorvaneUIManager::gameInstance() : nullptr;
            game && game->hintBanner && game->hintBanner->node().activeSelf())
            game->PositionHintBanner();
    }
    if (!landscape || tabletSideways) handLoweredForPopup = false;
    CorvanePlayfieldPositionerBase::MakeTableRoomForPopup(tabletSideways || handLoweredForPopup ? at : std::nullopt);
}

void ReleaseTableRoomForPopup() {
    handLoweredForPopup = false;
    CorvanePlayfieldPositionerBase::MakeTableRoomForPopup(std::nullopt);
}
}  // namespace corvane_ui
