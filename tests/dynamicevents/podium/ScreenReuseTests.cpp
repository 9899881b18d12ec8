// A closed podium screen is shown again instead of being built anew: shown again it must stand as a
// screen built afresh from its template at the same moment, field for field, whatever its last
// showing left (a fling of the column, hops cut short, the history page's lines, its texts); one whose
// showing left its first page or that outlived a turn of the screen is built anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "ShippedScreenFixture.h"
#include "core/timers/KivoTimerBase.h"
#include "core/timers/KivoTimerManager.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionHistoryScreenContentView.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionScreenContentView.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionScreenController.h"
#include "dynamicevents/podium/ui/TavoPodiumCompetitionStandView.h"
#include "dynamicevents/ui/TavoDynamicEventScreenPagedButtonView.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Event.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/ValueText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoButton.h"

using namespace podium_test;

namespace {

/// Compares two node trees built from one template: their shape, and every registered field of every
/// component, references into the tree taken by their place in it.
class TreeComparer {
  public:
    std::vector<std::string> differences;
    /// Subtrees left out of the fields' comparison (their shape still counts).
    std::vector<std::string> skipped;

    /// The roots' own activity is left out: the view stack hides the views under a covering one.
    void Compare(Node& a, Node& b) {
        Map(a, b);
        if (!differences.empty()) return;
        Walk(a, b, a.name(), true);
    }

  private:
    std::unordered_map<const Object*, const Object*> map_;

    void Map(Node& a, Node& b) {
        map_[&a] = &b;
        map_[&a.transform()] = &b.transform();
        const auto& ca = a.components();
        const auto& cb = b.components();
        if (ca.size() != cb.size() || a.childCount() != b.childCount()) {
            differences.push_back(a.name() + ": the shape differs");
            return;
        }
        for (size_t i = 0; i < ca.size(); ++i) map_[ca[i]] = cb[i];
        for (size_t i = 0; i < a.childCount(); ++i) Map(*a.child(i), *b.child(i));
    }

    void Walk(Node& a, Node& b, const std::string& path, bool root = false) {
        if (std::find(skipped.begin(), skipped.end(), a.name()) != skipped.end()) return;
        if (a.name() != b.name()) differences.push_back(path + ": name " + b.name());
        if (!root && a.activeSelf() != b.activeSelf()) differences.push_back(path + ": activity");
        if (a.layer() != b.layer()) differences.push_back(path + ": layer");
        CompareObject(a.transform(), b.transform(), path + "/transform");
        const auto& ca = a.components();
        const auto& cb = b.components();
        for (size_t i = 0; i < ca.size(); ++i) {
            if (&ca[i]->typeInfo() != &cb[i]->typeInfo()) {
                differences.push_back(path + ": component types differ");
                continue;
            }
            CompareObject(*ca[i], *cb[i], path + "/" + ca[i]->typeInfo().name());
        }
        for (size_t i = 0; i < a.childCount(); ++i) Walk(*a.child(i), *b.child(i), path + "/" + a.child(i)->name());
    }

    void CompareObject(Object& a, Object& b, const std::string& path) {
        if (auto* ca = dynamic_cast<Component*>(&a))
            if (auto* behaviour = dynamic_cast<Behaviour*>(ca))
                if (behaviour->enabled() != dynamic_cast<Behaviour&>(b).enabled())
                    differences.push_back(path + ": enabled");
        for (const FieldInfo* f : a.typeInfo().fields()) {
            void* oa = f->owner->Cast(&a);
            void* ob = f->owner->Cast(&b);
            if (!oa || !ob) continue;
            if (f->isProperty()) {
                BoxedValue va(*f->type), vb(*f->type);
                f->Read(oa, va.data());
                f->Read(ob, vb.data());
                CompareValue(*f->type, va.data(), vb.data(), path + "." + f->name);
            } else {
                CompareValue(*f->type, f->Address(oa), f->Address(ob), path + "." + f->name);
            }
        }
    }

    void CompareValue(const ValueType& type, const void* a, const void* b, const std::string& path) {
        switch (type.kind) {
            case FieldKind::ObjectRef: {
                const Object* ra = type.getRef(a);
                const Object* rb = type.getRef(b);
                const auto mapped = map_.find(ra);
                const Object* expected = mapped != map_.end() ? mapped->second : ra;
                if (expected != rb) differences.push_back(path + ": refers elsewhere");
                return;
            }
            case FieldKind::Asset:
                if (type.getAsset(a) != type.getAsset(b)) differences.push_back(path + ": another asset");
                return;
            case FieldKind::Event: {
                auto* ea = type.asEvent(const_cast<void*>(a));
                auto* eb = type.asEvent(const_cast<void*>(b));
                if (ea && eb && ea->bindingCount() != eb->bindingCount()) differences.push_back(path + ": bindings");
                return;
            }
            case FieldKind::List: {
                const size_t n = type.listSize(a);
                if (n != type.listSize(b)) {
                    differences.push_back(path + ": list length");
                    return;
                }
                for (size_t i = 0; i < n; ++i)
                    CompareValue(*type.element(), type.listAt(const_cast<void*>(a), i),
                                 type.listAt(const_cast<void*>(b), i), path + "[" + std::to_string(i) + "]");
                return;
            }
            case FieldKind::Struct:
                for (const FieldInfo* f : type.structType().fields()) {
                    BoxedValue va(*f->type), vb(*f->type);
                    f->Read(a, va.data());
                    f->Read(b, vb.data());
                    CompareValue(*f->type, va.data(), vb.data(), path + "." + f->name);
                }
                return;
            default:
                if (type.equals && !type.equals(a, b))
                    differences.push_back(path + ": " + FormatValue(type, a) + " against " + FormatValue(type, b));
        }
    }
};

class PodiumScreenReuseTest : public ShippedPodiumScreenTest {
  protected:
    // A screen built afresh from the template and shown on its history page, as a kept one is.
    Screen* FreshOnItsHistoryPage() {
        auto* fresh = ui->InstantiateMultiLayoutUI<Screen>(definition->eventScreenControllerPrefab);
        if (!fresh) return nullptr;
        fresh->Init(TavoDynamicEventMainScreenContentView::StaticType(), manager.get(), event.get(), "Test", {}, false);
        ui->ShowView(fresh, {}, {}, true, true, false);
        Tick(4);
        fresh->currentlyDisplayedElement()->ShowPage(TavoPodiumCompetitionHistoryScreenContentView::StaticType(),
                                                     "Test");
        Tick(2);
        return fresh;
    }

    // Field for field, and who stands where, which the registry does not hold.
    static void ExpectTheSameTreeAndStands(Screen& again, Screen& fresh) {
        TreeComparer compare;
        compare.Compare(again.node(), fresh.node());
        EXPECT_TRUE(compare.differences.empty()) << ::testing::PrintToString(compare.differences);
        Standings& reused = Column(again);
        Standings& built = Column(fresh);
        ASSERT_EQ(reused.podiumWidgets.size(), built.podiumWidgets.size());
        for (size_t i = 0; i < reused.podiumWidgets.size(); ++i)
            EXPECT_EQ(reused.podiumWidgets[i]->participantView->GetData(),
                      built.podiumWidgets[i]->participantView->GetData())
                << "stand " << i + 1;
    }
};

}  // namespace

TEST_F(PodiumScreenReuseTest, AScreenShownAgainStandsAsOneBuiltAfreshFieldForField) {
    // The first showing has nothing to hop, and the column is flung.
    Screen* first = Open();
    ASSERT_TRUE(first);
    Standings& column = Column(*first);
    ASSERT_TRUE(column.scrollRect);
    column.scrollRect->setVelocity({0, 3000});
    Tick(0.2f);
    Close(*first);
    ASSERT_EQ(manager->closedScreen(), first) << "closed after an ordinary showing, it is kept";
    EXPECT_FALSE(first->node().activeSelf());
    // The history page's lines are kept with it and must be filled anew, whatever they showed.
    const auto& lines = first->currentlyDisplayedElement()->historyView->statWidgets;
    ASSERT_FALSE(lines.empty());
    const TavoPodiumCompetitionHistoryStatLineView* kept = lines.front().get();
    lines.front()->statValue->setText("stale");

    // The user wins crowns while the screen is closed, not enough to pass anyone.
    event->AwardPointsForMetObjective(50);
    Screen* again = Open();
    ASSERT_EQ(again, first) << "the kept screen is shown again";
    EXPECT_EQ(manager->closedScreen(), nullptr);
    EXPECT_EQ(&again->node(), again->node().parent()->child(again->node().parent()->childCount() - 1))
        << "over every view built while it was closed";

    // Its history page too, which the view stack keeps as it stands once another view covers it.
    again->currentlyDisplayedElement()->ShowPage(TavoPodiumCompetitionHistoryScreenContentView::StaticType(), "Test");
    Tick(2);

    // One built afresh from the template and shown the same way, at the same moment.
    Screen* fresh = FreshOnItsHistoryPage();
    ASSERT_TRUE(fresh);
    ExpectTheSameTreeAndStands(*again, *fresh);

    // What else the registry does not hold: the pages, the history page's lines.
    Standings& reused = Column(*again);
    Standings& built = Column(*fresh);
    EXPECT_EQ(reused.activePodiums.size(), built.activePodiums.size());
    EXPECT_EQ(reused.scrollRect->velocity(), built.scrollRect->velocity());
    Element& e1 = *again->currentlyDisplayedElement();
    Element& e2 = *fresh->currentlyDisplayedElement();
    EXPECT_EQ(e1.allContentViews.size(), e2.allContentViews.size());
    ASSERT_TRUE(e1.historyView && e2.historyView);
    EXPECT_EQ(e1.currentPageView.get(), e1.historyView.get());
    EXPECT_EQ(e2.currentPageView.get(), e2.historyView.get());
    EXPECT_EQ(e1.historyView->statWidgets.size(), e2.historyView->statWidgets.size());
    EXPECT_EQ(e1.historyView->statWidgets.front().get(), kept);
    EXPECT_EQ(again->openedWithCurtainTransition, fresh->openedWithCurtainTransition);
}

TEST_F(PodiumScreenReuseTest, AScreenClosedWhileItsParticipantsHoppedIsShownAgainAsOneBuiltAfresh) {
    // Closed while the user climbs, the avatars stand wherever the hops had carried them.
    event->AwardPointsForMetObjective(1250);
    manager->ShowEventScreen(definition, event.get(), "Test", {}, {}, true);
    Ref<Screen> cut(dynamic_cast<Screen*>(manager->GetActiveEventScreenController()));
    ASSERT_TRUE(cut);
    Tick(0.6f);
    Close(*cut);
    ASSERT_EQ(manager->closedScreen(), cut.get()) << "the cancelled hops go no further";

    Screen* again = Open();
    ASSERT_EQ(again, cut.get());
    // Its history page too, before the screen built afresh covers it.
    again->currentlyDisplayedElement()->ShowPage(TavoPodiumCompetitionHistoryScreenContentView::StaticType(), "Test");
    Tick(2);
    Screen* fresh = FreshOnItsHistoryPage();
    ASSERT_TRUE(fresh);
    ExpectTheSameTreeAndStands(*again, *fresh);
}

TEST_F(PodiumScreenReuseTest, AScreenThatLeftItsFirstPageOrWasTurnedIsBuiltAnew) {
    Ref<Screen> first(Open());
    ASSERT_TRUE(first);
    first->currentlyDisplayedElement()->OnHistoryButtonPressed();
    Tick(1);
    Close(*first);
    EXPECT_FALSE(manager->closedScreen()) << "the history page was shown";
    EXPECT_FALSE(first) << "it is destroyed";

    Ref<Screen> second(Open());
    ASSERT_TRUE(second);
    Close(*second);
    ASSERT_EQ(manager->closedScreen(), second.get());
    Camera::SetScreenSize(1280, 720);
    Tick(0.1f);
    Ref<Screen> third(Open());
    EXPECT_TRUE(third);
    EXPECT_NE(third.get(), second.get()) << "a screen kept through a turn is not shown again";
    EXPECT_FALSE(second);
}

// A result seen four hours ago goes from the manager while its screen may still be open; the screen's
// header reads its end every frame. The screen keeps the race until it goes.
TEST_F(ShippedPodiumScreenTest, AnOpenScreenKeepsItsRaceWhenTheManagerDropsASeenResult) {
    AtLocal(L(10, 0, 1));
    PodiumTest::Tick();
    ASSERT_EQ(manager->finishedEvent(), event);
    ASSERT_FALSE(manager->activeEvent());
    event->GetProgressArchive().viewedFinishedEvent = Now();
    Screen* screen = Open();
    ASSERT_TRUE(screen);
    const std::weak_ptr<TavoPodiumCompetitionEventInstance> shown = event.std();
    event = {};

    AtLocal(L(10, 4, 2));
    PodiumTest::Tick();
    ASSERT_FALSE(manager->finishedEvent()) << "seen four hours ago, it goes";
    ASSERT_FALSE(shown.expired()) << "the open screen still shows it";
    Tick(1);

    Destroy(&screen->node());
    SceneManager::instance().EndOfFrame();
    EXPECT_TRUE(shown.expired()) << "let go of with the screen";
}

// The column's stands come from their own template under the scrolled rows: one after another from the
// top, the places in order, made once for a screen however often it is shown.
TEST_F(PodiumScreenReuseTest, TheColumnsStandsAreMadeOnceInOrderDownTheRows) {
    auto expectTheColumn = [](Screen& screen) {
        Standings& column = Column(screen);
        ASSERT_TRUE(column.scrollableContentRect);
        const Node& rows = column.scrollableContentRect->node();
        ASSERT_EQ(column.podiumWidgets.size(), 15u);
        ASSERT_EQ(rows.childCount(), 15u);
        for (int i = 0; i < 15; ++i) {
            const TavoPodiumCompetitionStandView& stand = *column.podiumWidgets[static_cast<size_t>(i)];
            EXPECT_EQ(&stand.node(), rows.child(static_cast<size_t>(i))) << "stand " << i + 1;
            EXPECT_EQ(stand.node().name(), "s" + std::to_string(i + 1));
            const auto* rect = stand.node().transformAs<RectTransform>();
            ASSERT_TRUE(rect);
            EXPECT_FLOAT_EQ(rect->anchoredPosition().y, -40.0f - 232.0f * static_cast<float>(i)) << "stand " << i + 1;
            EXPECT_EQ(stand.GetShownRank(), i + 1);
        }
    };
    Screen* first = Open();
    ASSERT_TRUE(first);
    expectTheColumn(*first);
    Close(*first);
    ASSERT_EQ(manager->closedScreen(), first);
    Screen* again = Open();
    ASSERT_EQ(again, first);
    expectTheColumn(*again);
}
