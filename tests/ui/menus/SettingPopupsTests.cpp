// The small popups of the settings family from their shipped templates: the numbered-deal
// selector's mirrored field and error stroke, the text-block menu's Done, and the winning-deals
// slider with its percentage label.
#include <gtest/gtest.h>

#include "support/Testing.h"
#include "support/ViewStackFixture.h"

#include "engine/base/StaticReset.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Slider.h"
#include "ui/menus/settings/KivoNumberedDealSelectorController.h"
#include "ui/menus/settings/KivoTextBlockMenuController.h"
#include "ui/menus/settings/KivoWinningDealsSettingMenuController.h"
#include "ui/tweens/KivoTweenManager.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoTMPButton.h"

using SettingPopupsTest = ViewStackFixture;

// Follows the selector from typing to closing: the text reaches the listener, the error recolours
// the stroke, Deal obeys its switch, and only Cancel takes the view away.
TEST_F(SettingPopupsTest, NumberedDealFieldIsTheSameInEveryLayoutAndShowsItsError) {
    Camera::SetScreenSize(1280, 720);  // both phone layouts exist either way up; a tablet one does not
    auto* selector =
        ui->InstantiateMultiLayoutUI<KivoNumberedDealSelectorController>("ui/menus/settings/NumberedDealSelector");
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(selector->instancedLayouts.size(), 1u);
    std::vector<std::string> typed;
    // The listener gets the whole text at each change, so setting "1234" gives one entry and not
    // four.
    selector->SetInputField(InputContentType::IntegerNumber, [&](const std::string& t) { typed.push_back(t); });
    KivoNumberedDealSelectorElements& e = *selector->currentlyDisplayedElement();
    e.inputField->setText("1234");
    EXPECT_EQ(typed, std::vector<std::string>{"1234"});
    EXPECT_EQ(selector->GetInputFieldText(), "1234");
    EXPECT_EQ(e.inputField->contentType, InputContentType::IntegerNumber);

    selector->SetInputErrorTextActive(true);
    EXPECT_TRUE(e.inputErrorText->node().activeSelf());
    EXPECT_EQ(e.inputFieldStroke->color(), Color(1, 0, 0.1f, 1));
    // Clearing the error has to bring back the grey stroke as well, not only hide the text.
    selector->SetInputErrorTextActive(false);
    EXPECT_EQ(e.inputFieldStroke->color(), Color(0.68f, 0.71f, 0.75f, 1));

    int deals = 0;
    selector->SetDealButtonListener([&] { ++deals; });
    // A disabled button swallows the press before it reaches the listener, so the count stays at 0
    // until the button is enabled again.
    selector->SetDealButtonInteractable(false);
    e.buttonDeal->Press();
    EXPECT_EQ(deals, 0);
    selector->SetDealButtonInteractable(true);
    e.buttonDeal->Press();
    EXPECT_EQ(deals, 1);

    ui->ShowView(selector);
    // Lets the showing run on before the back key is tried.
    Tick(0.5f);
    EXPECT_FALSE(selector->clickingDimmerDismissesView());
    EXPECT_TRUE(ui->OnAndroidBackButtonPressed());  // taken, nothing else
    EXPECT_TRUE(ui->IsViewDisplayed(selector));
    // The button does nothing by itself to the view: the dismissal comes from the listener, here
    // the controller's own handler, and the tick after the press lets it finish.
    selector->SetCancelButtonListener([selector] { selector->HandleButtonCancelClicked(); });
    e.buttonCancel->Press();
    Tick(1.0f);
    EXPECT_FALSE(ui->IsViewDisplayed());
}

TEST_F(SettingPopupsTest, NumberedDealFieldIsCopiedToTheOtherLayouts) {
    // Set before the selector is made, because the layouts are chosen when it is instantiated.
    ui->setSupportedLayouts(KivoLayout(3, -1, -1, -1));  // an app that makes both kinds of layout
    auto* selector =
        ui->InstantiateMultiLayoutUI<KivoNumberedDealSelectorController>("ui/menus/settings/NumberedDealSelector");
    ASSERT_EQ(selector->instancedLayouts.size(), 2u);
    // An empty listener is allowed; the text is copied between the layouts all the same.
    selector->SetInputField(InputContentType::IntegerNumber, {});
    selector->currentlyDisplayedElement()->inputField->setText("77");
    // The hidden layout has to hold the text too, or it would be lost when the layouts change
    // places.
    for (auto& layout : selector->instancedLayouts) EXPECT_EQ(layout->GetInputFieldText(), "77");
}

TEST_F(SettingPopupsTest, TextBlockDoneDismissesFirstThenCallsItsOwner) {
    auto* menu = ui->InstantiateMultiLayoutUI<KivoTextBlockMenuController>("ui/menus/settings/TextBlockMenu");
    ASSERT_NE(menu, nullptr);
    menu->PopulateText("About", "Corvane is a game for four.");
    EXPECT_EQ(menu->currentlyDisplayedElement()->titleLabel->text(), "About");
    // Whether the dismissal came first can only be seen from inside the callback, so the callback
    // notes it.
    bool dismissingWhenCalled = false;
    int done = 0;
    menu->SetOnDoneButtonPressed([&] {
        ++done;
        dismissingWhenCalled = ui->IsDismissing(menu);
    });
    ui->ShowView(menu);
    Tick(1.0f);
    EXPECT_FALSE(menu->clickingDimmerDismissesView());  // a phone
    // The back key takes the same way as Done: it is consumed, and the owner is called once.
    EXPECT_TRUE(ui->OnAndroidBackButtonPressed());
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(dismissingWhenCalled);
    // The view is still leaving when the owner is called and is gone only after this time.
    Tick(1.0f);
    EXPECT_FALSE(ui->IsViewDisplayed());
}

TEST_F(SettingPopupsTest, WinningDealsSliderWritesAtOnceAndLabelsItsValue) {
    auto* menu = ui->InstantiateMultiLayoutUI<KivoWinningDealsSettingMenuController>(
        "ui/menus/settings/WinningDealsSettingMenu");
    ASSERT_NE(menu, nullptr);
    float setting = 0.25f;
    // Records each write, so the test can tell a change by the player from the slider merely being
    // filled in.
    std::vector<float> writes;
    menu->SetWinningDealsSettingAccessors([&] { return setting; },
                                          [&](float v) {
                                              writes.push_back(v);
                                              setting = v;
                                          });
    // Called directly, without showing the view; this is the step that reads the setting into the
    // slider.
    menu->ViewWillBeShown();
    KivoWinningDealsSettingMenuElements& e = *menu->currentlyDisplayedElement();
    EXPECT_FLOAT_EQ(e.slider->value(), 0.25f);
    EXPECT_EQ(e.currentValueLabel->text(), "25% of games");
    // Filling the slider from the setting must not write the value back.
    EXPECT_TRUE(writes.empty());
    EXPECT_NE(e.descriptionLabel->text().find("Corvane"), std::string::npos);
    EXPECT_FALSE(e.descriptionLabelLowerSection->text().empty());

    e.slider->setValue(0.5f);
    // One change gives exactly one write, at once and not when the menu closes.
    EXPECT_EQ(writes, std::vector<float>{0.5f});
    EXPECT_EQ(e.currentValueLabel->text(), "50% of games");

    struct Case {
        float value;
        const char* text;
    };
    // The percentage is rounded with halves going to the even number: 12.5 gives 12 where rounding
    // up would give 13, and 13.5 gives 14. The text for zero goes by the rounded figure, so 0.004,
    // which is 0.4 percent, reads like 0.
    const Case cases[] = {{0.125f, "12% of games"},
                          {0.135f, "14% of games"},
                          {0.004f, "Choose each time"},
                          {0, "Choose each time"},
                          {1, "100% of games"}};
    for (const Case& c : cases) {
        // Calls the label update alone, so neither the slider nor the setting moves.
        e.UpdateCurrentValueLabel(c.value);
        EXPECT_EQ(e.currentValueLabel->text(), c.text) << c.value;
    }
}
