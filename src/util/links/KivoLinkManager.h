#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "core/app/KivoSingletonBehaviour.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Json.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/OrderedSet.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Reflect.h"

class Component;
class KivoILinkHandler;

/// When pending links are offered to their handlers (bit flags).
enum class HandlingContext : int32_t {
    None = 0,
    BeforeDoFirstUpdate = 1,
    InterruptStartupPrompts = 2,
    AfterStartupPrompts = 4,
    ViewDismissed = 8,
    LinkReceived = 16,
    DoFirstUpdateFinished = 32,
};
ENUM_NAMES(HandlingContext, None, BeforeDoFirstUpdate, InterruptStartupPrompts, AfterStartupPrompts, ViewDismissed,
           LinkReceived, DoFirstUpdateFinished)
constexpr HandlingContext operator|(HandlingContext a, HandlingContext b) {
    return HandlingContext(int32_t(a) | int32_t(b));
}
constexpr bool HasAny(HandlingContext a, HandlingContext b) { return (int32_t(a) & int32_t(b)) != 0; }

/// A handler's answer: not now, acted on, or refused.
enum class LinkStatus { Wait = 0, Handle = 1, Cancel = 2 };
ENUM_NAMES(LinkStatus, Wait, Handle, Cancel)
enum class LinkType { DeepLink = 0, Notification = 1 };
ENUM_NAMES(LinkType, DeepLink, Notification)
enum class LinkUsageLimit { Unlimited = 0, OncePerSession = 1 };
ENUM_NAMES(LinkUsageLimit, Unlimited, OncePerSession)

/// A link's parameters: text keys, values of any kind (text for parsed URLs).
using KivoLinkParameters = OrderedMap<std::string, JsonValue>;

/// One handler of one query key. In the main scene's link manager (`linkHandlers`):
///     <LinkConfig linkHandler="#UIManager" type="DeepLink" handledLink="welcomeback"
///                 handledContexts="34" usageLimit="Unlimited"/>
/// `handledContexts` is the sum of the HandlingContext bits. Keys are unique and lower case; "c",
/// "isnewgoalsreminder" and "isdailychallengereminder" are registered by code and may not be listed.
struct LinkConfig {
    CORVANE_STRUCT(LinkConfig)
  public:
    Ref<Component> linkHandler;
    LinkType type = LinkType::DeepLink;
    std::string handledLink;
    int32_t handledContexts = 0;
    LinkUsageLimit usageLimit = LinkUsageLimit::Unlimited;

    /// The handler: the component itself, or the first handler component of its node; code-registered
    /// handlers need not be components.
    KivoILinkHandler* handler() const;
    KivoILinkHandler* codeHandler = nullptr;
    std::shared_ptr<LifeToken> codeHandlerLife;
    HandlingContext contexts() const { return HandlingContext(handledContexts); }
    /// The handler's node name, for messages.
    std::string HandlerName() const;
};

/// A link waiting for its handler.
class PendingLink {
  public:
    KivoILinkHandler* handler = nullptr;
    HandlingContext contexts = HandlingContext::None;
    std::string handledKey;
    LinkConfig linkConfig;
    /// Shared by every pending link made from one incoming link.
    Shared<KivoLinkParameters> queryParameters;
    LinkType linkType = LinkType::DeepLink;
    LinkUsageLimit usageLimit = LinkUsageLimit::Unlimited;

    /// The value under the handled key when it is text.
    std::optional<std::string> handledValue() const;
    /// The value under a key of the wanted kind (std::string, bool, int64_t, double, JsonValue), or its default.
    template <class T>
    T GetParameter(std::string_view key) const;
    const Shared<KivoLinkParameters>& GetQueryParameters() const { return queryParameters; }
    /// Equal by key and handled value.
    bool operator==(const PendingLink& o) const;
    size_t Hash() const;
    bool handlerAlive() const;
};

/// A feature that acts on launch or notification links.
class KivoILinkHandler {
  public:
    virtual ~KivoILinkHandler() = default;
    virtual LinkStatus AttemptHandleLink(const PendingLink& pendingLink, HandlingContext context) = 0;
};

/// Routes launch URLs, attribution data and tapped notifications to the handler of each query key
/// they carry, and offers the pending links at fixed moments (the handling contexts). Handlers
/// register class-wide, also before the manager exists; a key registered twice throws.
class KivoLinkManager : public KivoSingletonBehaviour<KivoLinkManager> {
    CORVANE_OBJECT(KivoLinkManager, KivoSingletonBehaviour<KivoLinkManager>)
  public:
    static constexpr std::string_view LINK_SOURCE_KEY = "source";
    static constexpr std::string_view UA_SOURCE_KEY = "pid";
    static constexpr std::string_view UA_SOURCE_KEY_ANDROID = "media_source";
    static constexpr std::string_view UA_CAMPAIGN_KEY = "c";
    static constexpr std::string_view LAUNCH_URL_KEY = "link";
    static constexpr std::string_view OBJECT_NAME = "LinkManager";

    /// Set in the main scene; registered at creation, in order.
    std::vector<LinkConfig> linkHandlers;

    std::vector<std::shared_ptr<PendingLink>> pendingLinks;
    /// Consumed links limited to once per run.
    std::vector<std::shared_ptr<PendingLink>> processedLinks;
    bool hasFirstUpdateFinished = false;
    bool handlingLink = false;

    /// Throws InvalidOperationException for a key already registered.
    static void RegisterLinkHandler(LinkConfig config);
    template <class H>
    static void RegisterLinkHandler(H* handler, LinkType type, std::string_view handledKey, HandlingContext contexts,
                                    LinkUsageLimit usageLimit) {
        RegisterCodeHandler(handler, handler, type, handledKey, contexts, usageLimit);
    }
    static void RegisterCodeHandler(KivoILinkHandler* handler, const Lifetime* owner, LinkType type,
                                    std::string_view handledKey, HandlingContext contexts, LinkUsageLimit usageLimit);
    /// Removes a key's handler (for a handler that goes away before the run ends).
    static void UnregisterLinkHandler(std::string_view handledKey);
    static bool ValidateLinkConfig(const LinkConfig& config);
    static const OrderedMap<std::string, LinkConfig>& linkHandlerDictionary();
    static const std::unordered_set<std::string>& DEBUG_LINK_BLACKLIST();

    /// A launch URL; throws ArgumentException when its query has its own "link".
    bool OnDeepLinkReceived(std::string_view url);
    /// Attribution data; throws ArgumentException for keys equal after lower-casing.
    bool OnDeepLinkReceived(const KivoLinkParameters& parameters);
    bool OnDeferredDeepLinkReceived(std::string_view link) { return OnDeepLinkReceived(link); }
    /// A tapped notification's data (an object); throws as the map form does.
    bool OnNotificationReceived(const KivoLinkParameters& parameters);
    bool OnNotificationReceived(const JsonValue& data);
    void OnFirstUpdateFinished();
    virtual bool AttemptHandleLink(HandlingContext context);
    virtual void OnLinkReady();
    virtual void OnViewDismissed();
    bool IsLinkPending(std::string_view key, std::string_view value) const;
    void DebugLaunchLink() {}

    static KivoLinkParameters ParseUrlQueryString(std::string_view text);
    static KivoLinkParameters GetCaseInsensitiveDictionary(const KivoLinkParameters& parameters);

  protected:
    void OnCreated() override;

  private:
    bool ProcessDeepLinkData(const Shared<KivoLinkParameters>& parameters);
    bool TryAddPendingLink(std::shared_ptr<PendingLink> link);
    bool IsProcessed(const PendingLink& link) const;
};

template <class T>
T PendingLink::GetParameter(std::string_view key) const {
    if (!queryParameters) return T{};
    const JsonValue* v = queryParameters->TryGet(std::string(key));
    if (!v) return T{};
    if constexpr (std::is_same_v<T, JsonValue>) {
        return *v;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return v->isString() ? v->AsString() : std::string();
    } else if constexpr (std::is_same_v<T, bool>) {
        return v->isBool() ? v->AsBool() : false;
    } else if constexpr (std::is_integral_v<T>) {
        return v->isInteger() ? static_cast<T>(v->AsLong()) : T{};
    } else {
        return v->isNumber() ? static_cast<T>(v->AsDouble()) : T{};
    }
}
