/*
 * Matches incoming deep links and notification data to registered handlers, and offers each match
 * until its handler settles it. Parameter names and registered keys are both lower-cased, so they
 * meet in a process-wide registry; a match becomes a PendingLink that carries its own copy of the
 * config. Pending links are offered at certain moments, the handling contexts, and leave the queue
 * once a handler answers anything but Wait. Settled links with a once-per-session limit are
 * remembered, so that later deep links equal to them are refused. Handlers need to be registered
 * before the first update finishes to receive the links that launched the app.
 */
#include "util/links/KivoLinkManager.h"
#include "analytics/KivoAnalyticsManager.h"

#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/base/Exception.h"
#include "engine/base/StaticReset.h"
#include "engine/base/StringUtil.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

// codeHandler and codeHandlerLife are not among these fields; RegisterCodeHandler fills them at
// run time.
REFLECT_STRUCT(LinkConfig) {
    r.Field("linkHandler", &LinkConfig::linkHandler);
    r.Field("type", &LinkConfig::type);
    r.Field("handledLink", &LinkConfig::handledLink);
    r.Field("handledContexts", &LinkConfig::handledContexts);
    r.Field("usageLimit", &LinkConfig::usageLimit);
}

// The check collects problems instead of stopping at the first, so one pass reports them for the
// whole list.
REFLECT(KivoLinkManager) {
    r.Field("linkHandlers", &KivoLinkManager::linkHandlers);
    r.Check([](const KivoLinkManager& m, auto& problems) {
        // The configured list must register cleanly: unique, lower case, and none of the keys that
        // code registers itself.
        std::unordered_set<std::string> seen;
        for (auto& c : m.linkHandlers) {
            std::string key = c.handledLink;
            if (key.empty()) problems.push_back("a link handler has no handledLink");
            if (key != Str::ToLowerInvariant(key)) problems.push_back("link handler " + key + " must be lowercase");
            for (std::string_view code : {"c", "isnewgoalsreminder", "isdailychallengereminder"})
                if (Str::ToLowerInvariant(key) == code)
                    problems.push_back("link handler " + key + " is registered by code");
            // Keys are compared after lower-casing, because registration lowers them too: "Shop"
            // and "shop" would collide there.
            if (!seen.insert(Str::ToLowerInvariant(key)).second)
                problems.push_back("link handler " + key + " is listed twice");
            if (KivoLinkManager::DEBUG_LINK_BLACKLIST().contains(key))
                problems.push_back("link handler " + key + " is used elsewhere in launch URL handling");
            if (c.handledContexts == 0) problems.push_back("link handler " + key + " has no handling contexts");
        }
    });
}

namespace {

// Being a function-local static, the registry is created by whichever caller comes first, so
// registering during static initialisation does not depend on the order of source files.
OrderedMap<std::string, LinkConfig>& Registry() {
    static OrderedMap<std::string, LinkConfig> registry;
    return registry;
}
// Empties the registry on a static reset. An entry left behind would make the next registration of
// the same key throw.
const StaticReset::Registration reset{[] { Registry() = {}; }};

// Decodes every well-formed percent sequence and keeps anything else as written, so one stray
// percent sign does not leave the rest of the value encoded. A plus stays a plus.
std::string UnescapeData(std::string_view text) {
    // Gives a digit's value from 0 to 15, or -1 for a character that is not hexadecimal, which the
    // caller uses as its test for a well-formed sequence.
    auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The bounds test comes before the digits are read, so a text ending in "%4" is copied as
        // written. For "%41" the result is 4 * 16 + 1 = 65, the letter A.
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            // Together with the loop's own step this passes all three characters. Decoded output
            // is not scanned again, so "%2541" gives "%41" and not A.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Strings are returned without quotes and null as an empty text; other values become their JSON
// form.
std::string AsText(const JsonValue& v) {
    if (v.isString()) return v.AsString();
    if (v.isNull()) return {};
    return v.Dump();
}

}  // namespace

// ---- configs and pending links

KivoILinkHandler* LinkConfig::handler() const {
    // A code handler takes precedence and counts only while its owner's life token says alive.
    // Without a token, or once the owner is gone, the answer is null; there is no fallback to
    // linkHandler. Callers should therefore ask again each time and not keep the pointer.
    if (codeHandler) return codeHandlerLife && codeHandlerLife->alive ? codeHandler : nullptr;
    if (!linkHandler) return nullptr;
    if (auto* h = dynamic_cast<KivoILinkHandler*>(linkHandler.get())) return h;
    // "#Node" in markup names the node (its transform comes first): take its handler component.
    for (Component* c : linkHandler->node().components())
        if (auto* h = dynamic_cast<KivoILinkHandler*>(c)) return h;
    return nullptr;
}

std::string LinkConfig::HandlerName() const {
    if (linkHandler) return linkHandler->node().name();
    if (codeHandler) {
        if (auto* c = dynamic_cast<Component*>(codeHandler)) return c->node().name();
        return "code handler";
    }
    return "null";
}

// No parameters, a missing key and a value that is not a string all give nullopt, so equality and
// IsLinkPending cannot tell these cases apart.
std::optional<std::string> PendingLink::handledValue() const {
    if (!queryParameters) return std::nullopt;
    const JsonValue* v = queryParameters->TryGet(handledKey);
    if (!v || !v->isString()) return std::nullopt;
    return v->AsString();
}

// Two links are equal when the key and its string value agree; other parameters, the link type and
// the contexts are ignored. TryAddPendingLink and IsProcessed both depend on this.
bool PendingLink::operator==(const PendingLink& o) const {
    return handledKey == o.handledKey && handledValue() == o.handledValue();
}

// Must use the same two inputs as operator==, so that equal links get equal hashes. A missing
// value adds 0.
size_t PendingLink::Hash() const {
    auto v = handledValue();
    return std::hash<std::string>()(handledKey) * 31 + (v ? std::hash<std::string>()(*v) : 0);
}

bool PendingLink::handlerAlive() const { return linkConfig.handler() != nullptr; }

// ---- registry

const OrderedMap<std::string, LinkConfig>& KivoLinkManager::linkHandlerDictionary() { return Registry(); }

// These keys are tested by the reflection check and by ValidateLinkConfig; RegisterLinkHandler
// does not consult them.
const std::unordered_set<std::string>& KivoLinkManager::DEBUG_LINK_BLACKLIST() {
    static const std::unordered_set<std::string> keys{"source", "pid",   "media_source", "abtest",  "abbucket",
                                                      "dccr",   "dccrh", "prgrst",       "prgrsth", "pzlr",
                                                      "pzlrh",  "lrst",  "lrsth",        "brst",    "brsth"};
    return keys;
}

// Lowers the key before testing and storing it, so "Shop" is kept as "shop" and a second "SHOP"
// throws.
void KivoLinkManager::RegisterLinkHandler(LinkConfig config) {
    config.handledLink = Str::ToLowerInvariant(config.handledLink);
    if (Registry().ContainsKey(config.handledLink))
        throw InvalidOperationException("Handler for link " + config.handledLink + " is already registered");
    Registry().Add(config.handledLink, config);
    // A late registration still takes effect and is only logged, because launch links have by then
    // already been matched against the registry.
    if (auto manager = instance(); manager && manager->hasFirstUpdateFinished)
        KivoLogger::LogError("Link handler " + config.HandlerName() + " for " + config.handledLink +
                             " was registered late: links used to launch the app will not function as expected");
}

void KivoLinkManager::RegisterCodeHandler(KivoILinkHandler* handler, const Lifetime* owner, LinkType type,
                                          std::string_view handledKey, HandlingContext contexts,
                                          LinkUsageLimit usageLimit) {
    LinkConfig config;
    config.codeHandler = handler;
    // An owner is needed for the handler to be used at all, as LinkConfig::handler answers null
    // without a token.
    config.codeHandlerLife = owner ? owner->lifeToken() : nullptr;
    config.type = type;
    config.handledLink = std::string(handledKey);
    config.handledContexts = int32_t(contexts);
    config.usageLimit = usageLimit;
    // When the handler is also a component, this lets HandlerName report its node's name; the
    // handler itself is still resolved through codeHandler.
    if (auto* c = dynamic_cast<Component*>(handler)) config.linkHandler = Ref<Component>(c);
    RegisterLinkHandler(std::move(config));
}

// Links already pending keep their copy of the config, so they can still be offered after this.
void KivoLinkManager::UnregisterLinkHandler(std::string_view handledKey) {
    Registry().Remove(Str::ToLowerInvariant(handledKey));
}

// Reports the first problem in this order and logs it, without throwing or changing the config.
// The registry is asked last, when the key is known to be lower case.
bool KivoLinkManager::ValidateLinkConfig(const LinkConfig& config) {
    const std::string& key = config.handledLink;
    std::string lower = Str::ToLowerInvariant(key);
    std::string name = config.HandlerName();
    std::string problem;
    if (!config.handler())
        problem = "Link handler for " + key + " is not assigned or does not implement KivoILinkHandler";
    else if (config.handledContexts == 0)
        problem = "No handling contexts configured for link handler " + name;
    else if (key.empty())
        problem = "Missing handledLink for link handler " + name;
    else if (key != lower)
        problem = "Link handler " + lower + " must be lowercase";
    else if (DEBUG_LINK_BLACKLIST().contains(key))
        problem = "Link handler " + name + " name is used elsewhere in launch URL handling";
    else if (Registry().ContainsKey(lower))
        problem = "Handler for link " + lower + " is already registered";
    if (problem.empty()) return true;
    KivoLogger::LogError(problem);
    return false;
}

// A duplicate key makes RegisterLinkHandler throw out of this loop, and the entries after it are
// then not registered.
void KivoLinkManager::OnCreated() {
    KivoSingletonBehaviour::OnCreated();
    node().setName(std::string(OBJECT_NAME));
    for (auto& config : linkHandlers) RegisterLinkHandler(config);
}

// ---- parsing

KivoLinkParameters KivoLinkManager::ParseUrlQueryString(std::string_view text) {
    std::string_view query = text;
    // An absolute URI's query; anything else (an install referrer) is a query as it stands.
    // A question mark inside the fragment starts no query.
    size_t scheme = text.find("://");
    size_t mark = text.find('?');
    size_t hash = text.find('#');
    // A missing hash is npos, the largest value, so the comparison mark < hash also holds for a
    // URL without a fragment.
    if (scheme != std::string_view::npos && scheme > 0 && mark != std::string_view::npos && mark < hash &&
        mark + 1 < text.size()) {
        query = text.substr(mark + 1, hash == std::string_view::npos ? std::string_view::npos : hash - mark - 1);
    }
    KivoLinkParameters out;
    // Splitting comes before unescaping, so an encoded ampersand or equals sign inside a value
    // does not cut it. The text "Shop=Gold%26Co&x" gives shop with the value "Gold&Co" and x with
    // an empty value.
    for (auto& piece : Str::Split(query, '&')) {
        auto parts = Str::Split(piece, '=');
        // A piece without a key is skipped, and so is one with more than one equals sign or with
        // nothing after it. A bare key passes.
        if (parts.empty() || parts[0].empty()) continue;
        if (parts.size() >= 3 || (parts.size() == 2 && parts[1].empty())) continue;
        std::string key = Str::ToLowerInvariant(UnescapeData(parts[0]));
        std::string value = parts.size() == 2 ? UnescapeData(parts[1]) : std::string();
        out.Set(key, JsonValue(value));
    }
    return out;
}

// Two keys that differ only in case throw, since keeping either would silently drop the other's
// value.
KivoLinkParameters KivoLinkManager::GetCaseInsensitiveDictionary(const KivoLinkParameters& parameters) {
    KivoLinkParameters out;
    for (auto& [key, value] : parameters) {
        std::string lower = Str::ToLowerInvariant(key);
        if (out.ContainsKey(lower))
            throw ArgumentException("Link data has two keys equal to \"" + lower + "\" after lower-casing");
        out.Add(lower, value);
    }
    return out;
}

// ---- incoming links

bool KivoLinkManager::OnDeepLinkReceived(std::string_view url) {
    KivoLinkParameters parameters = ParseUrlQueryString(url);
    // Tested before the URL is added under the same key, which would otherwise clash with a
    // parameter from the link itself.
    if (parameters.ContainsKey(std::string(LAUNCH_URL_KEY)))
        throw ArgumentException("A launch link may not carry its own \"link\" parameter");
    parameters.Add(std::string(LAUNCH_URL_KEY), JsonValue(std::string(url)));
    return ProcessDeepLinkData(MakeShared<KivoLinkParameters>(std::move(parameters)));
}

bool KivoLinkManager::OnDeepLinkReceived(const KivoLinkParameters& parameters) {
    return ProcessDeepLinkData(MakeShared<KivoLinkParameters>(GetCaseInsensitiveDictionary(parameters)));
}

bool KivoLinkManager::ProcessDeepLinkData(const Shared<KivoLinkParameters>& parameters) {
    std::vector<std::pair<std::string, std::string>> analytics;
    // The first of these keys that is present decides, in this order. The break sits outside the
    // inner test, so an empty or non-string value also ends the search and no source is logged.
    for (std::string_view key : {LINK_SOURCE_KEY, UA_SOURCE_KEY, UA_SOURCE_KEY_ANDROID}) {
        if (const JsonValue* v = parameters->TryGet(std::string(key))) {
            if (v->isString() && !v->AsString().empty())
                analytics.emplace_back("parameter_deep_link_source", v->AsString());
            break;
        }
    }
    if (const JsonValue* v = parameters->TryGet(std::string(LAUNCH_URL_KEY));
        v && v->isString() && !v->AsString().empty())
        analytics.emplace_back("parameter_deep_link_url", v->AsString());

    bool added = false;
    // One delivery can queue several links, one for each registered key among its parameters, and
    // they share the same parameter object. The config's own type is not tested here, whereas
    // OnNotificationReceived does filter on it.
    for (auto& [key, config] : Registry()) {
        const JsonValue* value = parameters->TryGet(key);
        if (!value) continue;
        auto link = std::make_shared<PendingLink>();
        link->handler = config.handler();
        link->contexts = config.contexts();
        link->handledKey = config.handledLink;
        link->linkConfig = config;
        link->queryParameters = parameters;
        link->linkType = LinkType::DeepLink;
        link->usageLimit = config.usageLimit;
        if (TryAddPendingLink(link)) {
            added = true;
            // A copy is taken for each link, so the destination and content of one do not leak
            // into the next event.
            auto event = analytics;
            event.emplace_back("parameter_deep_link_destination", key);
            if (!value->isNull()) event.emplace_back("parameter_deep_link_content", AsText(*value));
            AnalyticsParams params;
            for (auto& [k, v] : event) params.Set(k, v);
            KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "DeepLinkLaunched", params);
        }
    }
    // Reached when no key matched or when TryAddPendingLink turned down each match; no new offer
    // is made then.
    if (!added) return false;
    OnLinkReady();
    return true;
}

bool KivoLinkManager::OnNotificationReceived(const KivoLinkParameters& data) {
    auto parameters = MakeShared<KivoLinkParameters>(GetCaseInsensitiveDictionary(data));
    bool added = false;
    for (auto& [key, config] : Registry()) {
        if (config.type != LinkType::Notification || !parameters->ContainsKey(key)) continue;
        auto link = std::make_shared<PendingLink>();
        link->handler = config.handler();
        link->contexts = config.contexts();
        link->handledKey = config.handledLink;
        link->linkConfig = config;
        link->queryParameters = parameters;
        link->linkType = LinkType::Notification;
        link->usageLimit = config.usageLimit;
        // Notification links go straight into the queue, without the comparison that
        // TryAddPendingLink makes for deep links.
        pendingLinks.push_back(std::move(link));
        added = true;
    }
    if (!added) return false;
    OnLinkReady();
    return true;
}

bool KivoLinkManager::OnNotificationReceived(const JsonValue& data) {
    if (!data.isObject()) throw ArgumentException("Notification data must be an object");
    KivoLinkParameters map;
    for (auto& [key, value] : data.object()) {
        // Catches a name repeated exactly; names that differ only in case are caught by the
        // overload called below.
        if (map.ContainsKey(key)) throw ArgumentException("Notification data names \"" + key + "\" twice");
        map.Add(key, value);
    }
    return OnNotificationReceived(map);
}

bool KivoLinkManager::IsProcessed(const PendingLink& link) const {
    for (auto& p : processedLinks)
        if (*p == link) return true;
    return false;
}

// Returns true only when the queue grows. If an equal link is already waiting, the one with more
// parameters wins: a newcomer with 5 replaces one with 2 in the same place, yet the answer is
// still false, so the caller logs no event for it.
bool KivoLinkManager::TryAddPendingLink(std::shared_ptr<PendingLink> link) {
    if (link->usageLimit == LinkUsageLimit::OncePerSession && IsProcessed(*link)) return false;
    for (auto& pending : pendingLinks) {
        if (!(*pending == *link)) continue;
        size_t oldCount = pending->queryParameters ? pending->queryParameters->size() : 0;
        size_t newCount = link->queryParameters ? link->queryParameters->size() : 0;
        if (newCount > oldCount) pending = std::move(link);
        return false;
    }
    pendingLinks.push_back(std::move(link));
    return true;
}

// ---- offering links

void KivoLinkManager::OnLinkReady() {
    // Before the first update has finished the links get an immediate offer as well as the one a
    // frame later. A link settled by the first has left the queue before the second.
    if (!hasFirstUpdateFinished) AttemptHandleLink(HandlingContext::BeforeDoFirstUpdate);
    if (auto timers = KivoTimerManager::instance())
        timers->StartFrameTimer(1,
                                {this, [this](KivoTimerBase&) { AttemptHandleLink(HandlingContext::LinkReceived); }});
    // With no timer manager the one-frame offer has nothing to wait on; links stay for a later context.
}

bool KivoLinkManager::AttemptHandleLink(HandlingContext context) {
    // Refuses nested calls: a handler that dismisses a view or triggers another link while
    // handling one would otherwise start a second walk over the same queue.
    if (handlingLink) return false;
    handlingLink = true;
    bool settled = false;
    try {
        for (size_t i = 0; i < pendingLinks.size(); ++i) {
            // This copy of the shared pointer keeps the link alive and identifiable even if the
            // handler alters the queue.
            std::shared_ptr<PendingLink> link = pendingLinks[i];
            if (!HasAny(link->contexts, context)) continue;
            // The handler is resolved again from the config and not taken from the link's stored
            // pointer, which may be stale. A link whose handler is gone stays in the queue.
            KivoILinkHandler* handler = link->linkConfig.handler();
            if (!handler) continue;
            LinkStatus status = handler->AttemptHandleLink(*link, context);
            // Wait leaves the link in place and moves on to the next one. Any other status settles
            // it, and at most one link is settled per call: if A waits and B is settled, C is not
            // asked until a later attempt.
            if (status == LinkStatus::Wait) continue;
            // Recorded before the removal below; the IsProcessed test keeps equal links from being
            // stored twice.
            if (link->usageLimit == LinkUsageLimit::OncePerSession && !IsProcessed(*link))
                processedLinks.push_back(link);
            // The handler may have changed the list; remove this link wherever it is now.
            for (auto it = pendingLinks.begin(); it != pendingLinks.end(); ++it)
                if (*it == link) {
                    pendingLinks.erase(it);
                    break;
                }
            settled = true;
            break;
        }
    } catch (...) {
        // A handler that throws must not leave the manager refusing every later attempt.
        handlingLink = false;
        throw;
    }
    handlingLink = false;
    return settled;
}

void KivoLinkManager::OnFirstUpdateFinished() {
    try {
        // The flag is still false during this attempt and becomes true afterwards even if a
        // handler throws. Otherwise later links would go on being offered as if the first update
        // were still to come.
        AttemptHandleLink(HandlingContext::DoFirstUpdateFinished);
    } catch (...) {
        hasFirstUpdateFinished = true;
        throw;
    }
    hasFirstUpdateFinished = true;
}

void KivoLinkManager::OnViewDismissed() { AttemptHandleLink(HandlingContext::ViewDismissed); }

// The key is matched without regard to case, the value exactly. A link whose handled value is not
// a string cannot match, not even an empty value.
bool KivoLinkManager::IsLinkPending(std::string_view key, std::string_view value) const {
    std::string lower = Str::ToLowerInvariant(key);
    for (auto& link : pendingLinks) {
        if (link->handledKey != lower) continue;
        auto v = link->handledValue();
        if (v && *v == value) return true;
    }
    return false;
}
