#pragma once
// The out-of-moves box of the travel-style events (travel and souvenir share its rules): each button
// reports its option under the box's name, back, and retry before the first replay or a new deal
// after it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "analytics/KivoAnalyticsManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/Testing.h"
#include "support/ui/TestUIManager.h"
#include "ui/views/KivoMessageBoxController.h"

/// An analytics manager that keeps each popup option clicked, with its popup.
class ClickAnalytics : public KivoAnalyticsManager {
    CORVANE_OBJECT(ClickAnalytics, KivoAnalyticsManager)
  public:
    std::vector<std::pair<std::string, std::string>> clicks;
    AnalyticsParams GetPopupClickedParams(const std::string& popup, const std::string& option) override;
};

/// The shipped content (the message box's template) in reach, with the desktop's plug-ins, until it goes.
class ShippedContentInReach {
  public:
    ShippedContentInReach();
    ~ShippedContentInReach();
    ShippedContentInReach(const ShippedContentInReach&) = delete;
    ShippedContentInReach& operator=(const ShippedContentInReach&) = delete;
};

/// Opens the manager's out-of-moves box at no replay and at one, taps each of its two buttons in
/// turn, and checks the options reported. The manager's event must be running.
template <class Manager>
void ExpectOutOfMovesBoxReportsTheOptionClicked(Manager& manager) {
    auto* analytics = Node::Create("Analytics")->AddComponent<ClickAnalytics>();
    Node* root = Node::Create("UI", nullptr, &RectTransform::StaticType());
    root->AddComponent<Canvas>();
    auto* ui = root->AddComponent<TestUIManager>();
    ui->defs = nullptr;
    ui->messageBoxUIPrefab = Template::Load("ui/views/MessageBox");
    const std::string name = "TravelEventTryAgain_NoMoreMove";
    // The test goals carry no description text.
    ExpectErrors untranslated("There was no translation for 0");
    for (int replays : {0, 1}) {
        SCOPED_TRACE(replays);
        manager.numReplaysOfCurrentObjective = replays;
        analytics->clicks.clear();
        for (bool second : {false, true}) {
            KivoMessageBoxController* box = manager.ShowEventNoMoreMovesPopup(name);
            ASSERT_NE(box, nullptr);
            ui->ShowMessageBox(box);
            if (second)
                box->currentlyDisplayedElement()->OnButton2Clicked();
            else
                box->currentlyDisplayedElement()->OnButton1Clicked();
            ui->DismissAllViewsImmediately();
        }
        using Click = std::pair<std::string, std::string>;
        EXPECT_EQ(analytics->clicks, (std::vector<Click>{{name, "GoBack"}, {name, replays < 1 ? "Retry" : "NewDeal"}}));
    }
}
