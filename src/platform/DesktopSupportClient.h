#pragma once
#include <string>

#include "engine/base/Delegate.h"
#include "engine/base/Json.h"

/// The customer-support client on this platform. Its FAQ screens are the shipped help pages
/// (content `pages/support`, listed in `faqs.json`), opened in the browser; a conversation is a
/// mail to the support address of the settings (`support.email`). No support server exists, so
/// no reply ever waits: the unread count is always 0. Events reach the listener by name on the
/// main thread, in a later frame, as a device's client would send them.
class DesktopSupportClient {
  public:
    static constexpr const char* PAGES_FOLDER = "pages/support";
    static constexpr const char* FAQ_LIST = "pages/support/faqs.json";

    /// (event name, event data): "receivedUnreadMessageCount" ({"count": n}), "helpshiftSessionStarted",
    /// "conversationStart", "helpshiftSessionEnded".
    using Listener = Delegate<void(const std::string& eventName, const JsonValue& data)>;

    static DesktopSupportClient& instance();

    /// An app id and a domain are needed; a client without them stays uninstalled.
    void Install(const std::string& appId, const std::string& domain, const JsonValue& configuration);
    bool installed() const { return installed_; }
    const JsonValue& configuration() const { return configuration_; }
    void SetEventListener(Listener listener) { listener_ = std::move(listener); }

    void RequestUnreadMessageCount(bool fromServer);
    /// Each opens a page or the mail form; false (nothing sent) when the client is not installed
    /// or nothing could be opened. The metadata is what the page would carry to an agent.
    bool ShowFAQs(const JsonValue& metadata);
    bool ShowFAQSection(const std::string& sectionId, const JsonValue& metadata);
    bool ShowSingleFAQ(const std::string& publishId, const JsonValue& metadata);
    bool ShowConversation(const JsonValue& metadata);

    /// The file:// address of a page of the list ("index" for the FAQ screen, else by publish id
    /// or section id); empty when it is not shipped.
    static std::string PageUrl(const std::string& key, const std::string& kind);

    /// Between runs of the app in one process.
    static void Reset();

  private:
    bool OpenSession(const std::string& url, bool conversation);
    void Send(std::string eventName, JsonValue data);

    bool installed_ = false;
    JsonValue configuration_ = JsonValue::MakeObject();
    Listener listener_;
};
