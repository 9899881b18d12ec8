/*
 * Builds a small vertical map strip in memory, so tests can drive the real scroller and read back
 * where its pieces ended up. A test calls MakeStrip first, which fills scroller, camera and
 * config; until then they are null. The test then places or moves the strip through the scroller
 * itself and checks the result with Y, Indices and LiveElementComponents, which read the
 * scroller's live and pooled lists. Level numbers are one above node indices, and element e, from
 * 1 up, starts at node 1 + 3 * (e - 1).
 */
#pragma once
// A small events-hub strip built in code: a starting piece of one node and two alternating
// pieces of three, as the map's content lays them out.
#include <memory>
#include <string>

#include "engine/base/Format.h"
#include "engine/input/Input.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "events/framework/maps/config/KivoEventsHubSagaMapConfigData.h"
#include "events/framework/maps/nodes/KivoEventsHubSagaMapLevelNode.h"
#include "events/framework/maps/scroller/KivoEventsHubSagaMapPathSegment.h"
#include "events/framework/maps/scroller/KivoEventsHubSagaMapProceduralVerticalScroller.h"
#include "events/framework/maps/scroller/KivoEventsHubSagaMapScrollerElement.h"
#include "support/Testing.h"

// Lifetime lets a test name itself as the owner of a callback, as in {this, lambda}.
class MapStripFixture : public ::testing::Test, public Lifetime {
  protected:
    // Centre to centre distances that keep the nodes 1.5 apart across piece borders: 3.0 - 1.5
    // from the start's node to the next piece's lowest, and 4.5 - 1.5 - 1.5 between two pieces of
    // three. Change them together with the spacing in Piece.
    static constexpr float START_DISTANCE = 3.0f;
    static constexpr float DISTANCE = 4.5f;
    static constexpr float HALF = 2.25f;

    // These resets act on state shared by the whole process, which would otherwise carry over into
    // the next test.
    void TearDown() override {
        SceneManager::instance().Reset();
        LayoutRebuilder::Reset();
        Input::Reset();
        PointerDispatcher::Reset();
    }

    static Shared<Template> Piece(const std::string& name, int nodes, float distance, float halfHeight) {
        auto root = Node::CreateDetached(name);
        auto* element = root->AddComponent<KivoEventsHubSagaMapScrollerElement>();
        element->_amountOfItemsInElement = nodes;
        element->_distanceToNextElement = distance;
        element->_heightFromCenterToTop = halfHeight;
        element->_heightFromCenterToBot = halfHeight;
        for (int i = 0; i < nodes; ++i) {
            Node* n = root->AddChild(Node::CreateDetached("Node"));
            // Integer division centres the nodes on the piece: three nodes land at -1.5, 0 and
            // 1.5, a single one at 0.
            n->transform().setLocalPosition({0, 1.5f * static_cast<float>(i - nodes / 2), 0});
            element->levelNodes.push_back(
                Ref<KivoEventsHubSagaMapLevelNode>(n->AddComponent<KivoEventsHubSagaMapLevelNode>()));
            // One segment per node at the same list index, so pathSegments[i] belongs to
            // levelNodes[i].
            Node* s = root->AddChild(Node::CreateDetached("Segment"));
            element->pathSegments.push_back(
                Ref<KivoEventsHubSagaMapPathSegment>(s->AddComponent<KivoEventsHubSagaMapPathSegment>()));
        }
        return MakeShared<Template>(std::move(root));
    }

    /// A map of `levels` levels, its scroll area 9 by 16 around the origin.
    void MakeStrip(int levels, bool infinite = false, int spawn = 5) {
        // 540 by 960 is 9:16, so an orthographic half height of 8 shows an area 9 wide and 16
        // high, the same as the scroll rect set below.
        Camera::SetScreenSize(540, 960);
        Node* canvasNode = Node::Create("Canvas", nullptr, &RectTransform::StaticType());
        canvasNode->AddComponent<Canvas>();
        Canvas::ForceUpdateCanvases();

        Node* camNode = Node::Create("MapCamera");
        camera = camNode->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 8;
        camNode->transform().setPosition({0, 0, -10});

        Node* root = Node::Create("Scroller");
        scroller = root->AddComponent<KivoEventsHubSagaMapProceduralVerticalScroller>();
        Node* container = Node::Create("Elements", root);
        scroller->scrollElementsContainer = Ref<Transform>(&container->transform());
        scroller->referenceCamera = Ref<Camera>(camera);
        scroller->startingScrollElement = Piece("Start", 1, START_DISTANCE, 1.5f);
        scroller->scrollElements = {Piece("RightToLeft", 3, DISTANCE, HALF), Piece("LeftToRight", 3, DISTANCE, HALF)};
        scroller->numOfElementsToSpawn = spawn;
        scroller->isInfinite = infinite;
        // No definitions are passed in; a test that needs a marker or a blocker assigns them on
        // config afterwards.
        config = MakeShared<KivoEventsHubSagaMapConfigData>(Ref<KivoEventsHubSagaMapWorldSpaceController>{}, nullptr,
                                                            MapPathConfigData{}, nullptr, levels);
        scroller->Configure(config, {}, &canvasNode->transform());
        scroller->setScrollRect({-4.5f, -8, 9, 16});
        scroller->UpdateEndingElementIndex();
    }

    float Y(int elementIndex) const {
        for (auto& e : scroller->spawnedElements)
            if (e->currentIndex() == elementIndex) return e->transform().localPosition().y;
        // This failure does not stop the test, so the 0 returned below may make the caller's own
        // comparison fail as well.
        ADD_FAILURE() << "element " << elementIndex << " is not live";
        return 0;
    }
    std::vector<int> Indices() const {
        std::vector<int> out;
        for (auto& e : scroller->spawnedElements) out.push_back(e->currentIndex());
        return out;
    }
    // Counts live and pooled elements together, so the total stays the same when a placement
    // reuses pieces and grows when it makes new ones.
    int LiveElementComponents() const {
        int n = 0;
        for (auto& e : scroller->spawnedElements) n += e ? 1 : 0;
        for (auto& e : scroller->elementPool) n += e ? 1 : 0;
        return n;
    }

    KivoEventsHubSagaMapProceduralVerticalScroller* scroller = nullptr;
    Camera* camera = nullptr;
    Shared<KivoEventsHubSagaMapConfigData> config;
};
