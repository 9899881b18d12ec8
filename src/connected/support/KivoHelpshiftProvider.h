#pragma once
#include <map>
#include <string>

#include "connected/support/KivoCustomerServiceBase.h"
#include "engine/base/Json.h"
#include "engine/base/Shared.h"
#include "engine/base/Task.h"
#include "engine/scene/DataAsset.h"

class KivoDealBase;
class KivoPlatformSchemeStrings;

/// Where the support client finds its service. The key is a secret and lives in the settings
/// (`support.apiKey`), never in content.
class KivoHelpshiftConfig : public DataAsset {
    CORVANE_OBJECT(KivoHelpshiftConfig, DataAsset)
  public:
    Shared<KivoPlatformSchemeStrings> domainName;
    Shared<KivoPlatformSchemeStrings> appID;

    std::string apiKeyValue() const;
    std::string domainNameValue() const;
    std::string appIDValue() const;
};

/// Support through the support client: FAQ screens, conversations and the unread count of
/// replies, each carrying the support facts as metadata.
class KivoHelpshiftProvider : public KivoCustomerServiceBase {
    CORVANE_OBJECT(KivoHelpshiftProvider, KivoCustomerServiceBase)
  public:
    static constexpr int MINIMUM_ANDROID_SDK = 24;
    static constexpr const char* CONTACT_US_ALWAYS = "ALWAYS";
    static constexpr const char* CONTACT_US_AFTER_VIEWING_FAQS = "AFTER_VIEWING_FAQS";
    static constexpr const char* CONTACT_US_AFTER_MARKING_ANSWER_UNHELPFUL = "AFTER_MARKING_ANSWER_UNHELPFUL";
    static constexpr const char* CONTACT_US_NEVER = "NEVER";
    static constexpr const char* CUSTOM_METADATA_KEY = "customMetadata";
    static constexpr const char* TAGS_KEY = "tags";
    static constexpr const char* MINIMUM_IOS_VERSION = "13.0";

    using NotificationCountEvent = Multicast<void(int)>;
    using CountListener = Delegate<void(int)>;

    Shared<KivoHelpshiftConfig> config;
    bool outputDebugInformation = false;
    int currentMessageCount = 0;
    bool hasStartedConversation = false;
    NotificationCountEvent onNotificationCountFetched;

    static Ref<KivoHelpshiftProvider> instance();
    static bool DeviceMeetsOSRequirements();

    void ShowFaqs() override;
    void ShowFaqSection(const std::string& section) override;
    bool HasFaqs() override { return true; }
    void ContactUs() override;

    // ---- the client's listener
    virtual void HandleHelpshiftEvent(const std::string& eventName, const JsonValue& eventData);
    virtual void AuthenticationFailedForUser(const std::string&) {}
    virtual void ShowFaqPage(const std::string& publishID);
    virtual JsonValue GetConfigurationValues();
    virtual JsonValue GetCustomMetaData();

    /// The listener hears the next count once. Without an installed client the answer is 0, at once.
    void GetUnreadMessagesCount(CountListener listener);
    void DidReceiveUnreadMessagesCount(int count);
    void DidReceiveInAppNotificationCount(int count);
    // Handlers the client may call by name with a text.
    void didReceiveUnreadMessagesCount(const std::string& text);
    void didReceiveInAppNotificationCount(const std::string& text);
    void helpshiftSessionBegan();

    void OnGameDealt(const Shared<KivoDealBase>& deal, bool isReplay);
    /// A debug aid nothing starts: a few frames on, checks the titles and lists the metadata.
    Task Coroutine_WaitToDebugOutputInformation();
    bool isClientInstalled() const { return clientInstalled_; }

  protected:
    void OnCreated() override;
    void OnStart() override;
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    void RunEvent(const std::string& eventName, const JsonValue& eventData);
    void ShowAndroidNotificationPrompt();
    void ShowOpenOSNotificationPagePrompt();
    /// False (and the prompt shown) while the option that destroys activities is on.
    bool PassesDontKeepActivitiesCheck();

    bool clientInstalled_ = false;
};
