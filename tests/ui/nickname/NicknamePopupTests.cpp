// The nickname popup from its shipped template, against a stand-in alias service: names refused
// here, the service's three answers, what is stored, the back key, and pictures.
#include <gtest/gtest.h>

#include "ui/results/ScreensTest.h"

#include <memory>
#include <string>
#include <vector>

#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoNickname.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "ui/nickname/KivoNicknamePopupController.h"
#include "util/core/KivoUtil.h"

namespace {
/// The alias service: remembers each name sent; the test answers for it.
class StandInAliasServer : public KivoINicknameServer {
  public:
    // Holds the names as they reach the service, after any trimming, in order. An empty list
    // proves a refusal happened before sending.
    std::vector<std::string> sent;
    // A test plays the service by calling one of these, as in server->confirmed(). The answer
    // arrives within that call, so results can be checked on the next line.
    Multicast<void()> confirmed, duplicate, failed;

    void AddConfirmationMessageReceived(const Callback& cb) override { confirmed.Add(cb); }
    void RemoveConfirmationMessageReceived(const Callback& cb) override { confirmed.Remove(cb); }
    void AddErrorMessageReceived(const Callback& cb) override { failed.Add(cb); }
    void RemoveErrorMessageReceived(const Callback& cb) override { failed.Remove(cb); }
    void AddDuplicateResponseReceived(const Callback& cb) override { duplicate.Add(cb); }
    void RemoveDuplicateResponseReceived(const Callback& cb) override { duplicate.Remove(cb); }
    // Records the name and answers nothing, which leaves the request pending until the test
    // decides. That gap lets a test type or dismiss in between.
    Shared<KivoRESTRequest> UpdateCreateNickname(const std::string& name, const std::string&,
                                                 const KivoPlatformStrings*, const KivoPlatformStrings*) override {
        sent.push_back(name);
        return nullptr;
    }
};

// Fills in the base class's required calls with nulls and no-ops, just enough to carry a nickname
// manager. There is no game logic or settings behind it.
class NicknameGameManager : public KivoGameManagerBase {
    CORVANE_OBJECT(NicknameGameManager, KivoGameManagerBase)
  public:
    KivoGameLogic* gameLogicBase() const override { return nullptr; }
    KivoUserSettings* baseSettings() const override { return nullptr; }
    void PauseGameplayTimer() override {}
    bool NeedsDataMigration() override { return false; }
    void MigrateUserData() override {}
    std::string GetAppStoreID() override { return "app.corvane.desktop"; }
};
}  // namespace

REFLECT(NicknameGameManager) {}

namespace {
class NicknamePopupTest : public ScreensTest {
  protected:
    // Builds the game manager first and the popup after it, so the stored name is in place when
    // Init runs. Can be called repeatedly in one test; each call replaces server and game, while
    // dismissals and reported keep counting.
    KivoNicknamePopupController* Open(const std::string& stored = "", const ScreenShape& shape = kShapes[0]) {
        // A second game manager in one test starts from a clean process state, as the app would.
        if (game) ScreensTest::SetUp();
        Shape(shape);
        auto* gm = Node::Create("Game")->AddComponent<NicknameGameManager>();
        gm->setEnabled(false);  // only its nickname is used here, not its start-up
        auto server = std::make_unique<StandInAliasServer>();
        // The pointer is taken before ownership moves into the nickname manager. It is borrowed:
        // it lasts as long as that manager does.
        this->server = server.get();
        auto custom = std::make_unique<KivoNicknameCustom>(std::move(server));
        // Written straight into the field, so the starting name sends no request and does not show
        // up in the list of sent names.
        custom->_nickname = stored;
        gm->nicknameManager = std::make_unique<KivoNickname>(std::move(custom));
        auto* popup = Make<KivoNicknamePopupController>("ui/nickname/NicknamePopup");
        const KivoLayout supported{shape.layout.device, -1, -1, -1};
        popup->Init(&shape.layout, &supported);
        popup->SetCancelButtonCallback(Delegate<void()>::Unowned([this] { ++dismissals; }));
        popup->SetNicknameUpdatedCallback(
            Delegate<void(const std::string&)>::Unowned([this](const std::string& name) { reported.push_back(name); }));
        // Also marks that a popup has been opened, which is what the check at the top looks at on
        // the next call.
        game = gm;
        return popup;
    }
    // Looked up anew each time, because a change of screen shape may display another element. Do
    // not keep the reference across one. The popup must already be displaying its layout.
    KivoNicknamePopupElement& Layout(KivoNicknamePopupController* popup) {
        return *dynamic_cast<KivoNicknamePopupElement*>(popup->currentlyDisplayedElement());
    }
    // Sets the whole text at once, replacing what was there. The tests count on this clearing the
    // warning just as typing does.
    void Type(KivoNicknamePopupController* popup, const std::string& text) {
        Layout(popup).nicknameTmpInputField->setText(text);
    }
    std::string Warning(KivoNicknamePopupController* popup) { return Layout(popup).invalidEntryText->text(); }
    // For names that get as far as the service. Presses that are refused beforehand go to the
    // button directly, since they raise none of these errors.
    void Update(KivoNicknamePopupController* popup) {
        // Without the deal services the service's address is missing; the name still goes to its client.
        ExpectErrors guard{"Base URL", "Create Alias URL"};
        Layout(popup).updateNicknameButton->Press();
    }
    // Asks the nickname manager, not the popup, so it shows what was really kept.
    std::string Stored() { return game->nicknameManager->nickname(); }

    StandInAliasServer* server = nullptr;
    NicknameGameManager* game = nullptr;
    int dismissals = 0;
    std::vector<std::string> reported;
};

TEST_F(NicknamePopupTest, TheFieldStartsWithAValidStoredNameOnly) {
    EXPECT_EQ(Open("Rowan")->nickname(), "Rowan");
    EXPECT_EQ(Layout(Open(".")).nicknameTmpInputField->text(), "") << "the anonymous name never shows";
}

TEST_F(NicknamePopupTest, EmptyAndReservedNamesAreRefusedHereAndTypingClearsTheWarning) {
    auto* popup = Open();
    Layout(popup).updateNicknameButton->Press();
    EXPECT_EQ(Warning(popup), KivoLocalization::Get(LocKey::KivoKey("NO_TEXT_INVALID_ENTRY_MESSAGE")));
    // Typing clears the warning whatever the new text is, even a name that will be refused; names
    // are judged on the press.
    Type(popup, ".");
    EXPECT_EQ(Warning(popup), "");
    Layout(popup).updateNicknameButton->Press();
    EXPECT_EQ(Warning(popup), KivoLocalization::Get(LocKey::KivoKey("SELECT_ANOTHER_NICKNAME_MESSAGE")));
    // Covers both refusals above: neither name left the popup.
    EXPECT_TRUE(server->sent.empty());
    Type(popup, ".x");
    EXPECT_EQ(Warning(popup), "");
    EXPECT_TRUE(Layout(popup).invalidEntryText->node().activeSelf()) << "the line stays, empty";
}

TEST_F(NicknamePopupTest, BlankNamesAreRefusedAsEmptyAndSpacesAroundANameAreNotSent) {
    auto* popup = Open();
    // The last blank is written in multi-byte escapes, so trimming has to know more than the ASCII
    // spaces. Each new text also clears the old warning, so every pass needs a fresh refusal.
    for (const char* blank : {" ", "   ", "\t", "\xC2\xA0\xE3\x80\x80"}) {
        Type(popup, blank);
        Layout(popup).updateNicknameButton->Press();
        EXPECT_EQ(Warning(popup), KivoLocalization::Get(LocKey::KivoKey("NO_TEXT_INVALID_ENTRY_MESSAGE")))
            << "'" << blank << "'";
    }
    // Trimming comes before the check for the reserved name, or " . " would slip past it.
    Type(popup, " . ");
    Layout(popup).updateNicknameButton->Press();
    EXPECT_EQ(Warning(popup), KivoLocalization::Get(LocKey::KivoKey("SELECT_ANOTHER_NICKNAME_MESSAGE")));
    EXPECT_TRUE(server->sent.empty());
    Type(popup, "  Rowan Ash ");
    Update(popup);
    // Only the outer spaces go; the one inside the name stays. The confirmation then stores this
    // trimmed form, not the typed one.
    EXPECT_EQ(server->sent, std::vector<std::string>{"Rowan Ash"});
    server->confirmed();
    EXPECT_EQ(Stored(), "Rowan Ash");
}

TEST_F(NicknamePopupTest, TheWarningLineTakesRoomOnlyWhileItSpeaks) {
    auto* popup = Open();
    auto height = [&] {
        // Lets the layout settle before measuring, as the height follows the text with a delay of
        // updates.
        Run(0.1f);
        return Layout(popup).canvasGroup->node().transformAs<RectTransform>()->rect().height;
    };
    // Measured before any refusal, as the base for both comparisons.
    const float quiet = height();
    Layout(popup).updateNicknameButton->Press();
    EXPECT_GT(height(), quiet + 40) << "the refusal gets a line of its own";
    Type(popup, "R");
    EXPECT_FLOAT_EQ(height(), quiet) << "and gives it back once cleared";
}

TEST_F(NicknamePopupTest, TheServiceAnswers) {
    auto* popup = Open("Rowan");
    Type(popup, "Wren");
    Update(popup);
    ASSERT_EQ(server->sent, std::vector<std::string>{"Wren"});
    server->duplicate();
    EXPECT_EQ(Warning(popup), KivoLocalization::Get(LocKey::KivoKey("DUPLICATE_NICKNAME_MESSAGE")));
    // A later answer replaces the warning already shown, with no typing in between.
    server->failed();
    // The message depends on whether the machine running the test is online, so the expected key
    // is chosen by the same question.
    const auto expected = KivoUtil::IsInternetAvailable() ? "SERVER_ERROR_MESSAGE" : "NO_INTERNET_ERROR_MESSAGE";
    EXPECT_EQ(Warning(popup), KivoLocalization::Get(LocKey::KivoKey(expected)));
    // Neither answer stores the name or closes the popup: the user can try another one.
    EXPECT_EQ(Stored(), "Rowan");
    EXPECT_EQ(dismissals, 0);
}

TEST_F(NicknamePopupTest, AConfirmationStoresTheNameThatWasSentNotWhatWasTypedSince) {
    auto* popup = Open("Rowan");
    Type(popup, "Wren");
    Update(popup);
    // Empties the field while "Wren" is still on its way. Reading the field at confirmation would
    // store an empty name.
    Type(popup, "");
    server->confirmed();
    EXPECT_EQ(Stored(), "Wren");
    EXPECT_EQ(reported, std::vector<std::string>{"Wren"});
    // A confirmed name closes the popup through the same callback as Cancel, so that callback
    // alone does not mean the user gave up.
    EXPECT_EQ(dismissals, 1);
}

TEST_F(NicknamePopupTest, AfterDismissalAnswersNoLongerReachIt) {
    auto* popup = Open("Rowan");
    Type(popup, "Wren");
    Update(popup);
    // The popup object still exists afterwards, so it is the dismissal itself that has to cut the
    // tie to the service.
    popup->ViewWillBeDismissed();
    server->confirmed();
    EXPECT_EQ(Stored(), "Rowan");
    EXPECT_TRUE(reported.empty());
}

TEST_F(NicknamePopupTest, BackIsCancelAndTheTypedTextSurvivesARotation) {
    auto* popup = Open("Rowan");
    Type(popup, "Sky");
    // True means the key was used up here. The dismissal goes through the cancel callback.
    EXPECT_TRUE(popup->HandleBackButtonPressed());
    EXPECT_EQ(dismissals, 1);
    popup->HandleScreenSizeChanged(kShapes[1].layout);
    // Both are checked: the name the popup holds and the field of whichever layout is displayed
    // after the change.
    EXPECT_EQ(popup->nickname(), "Sky");
    EXPECT_EQ(Layout(popup).nicknameTmpInputField->text(), "Sky");
}

TEST_F(NicknamePopupTest, Pictures) {
    for (const ScreenShape& shape : kShapes) {
        auto* popup = Open("Rowan", shape);
        Type(popup, "Rowan Ash");
        Update(popup);
        // The duplicate answer puts the warning line into the picture, so each shape is shown with
        // its fullest content.
        server->duplicate();
        // Gives the popup time to settle before the picture is taken.
        Run(0.6f);
        Shot(std::string("nickname_") + shape.name);
    }
}
}  // namespace
