/*
 * Answers the app's support calls with local files and the desktop's own programs. The FAQ calls
 * turn a key into a file address through PageUrl, a conversation becomes a mailto address, and
 * both end in OpenSession, which hands the address to DesktopDevice and reports the session's
 * events. Events go through Send, which queues them for the main thread instead of calling the
 * listener directly. The single client is made on first use and deleted by Reset, so a queued
 * event has to check that its client is still the current one. Install must have been given an id
 * and a domain before any session opens.
 */
#include "platform/DesktopSupportClient.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/base/Url.h"
#include "engine/host/Files.h"
#include "engine/net/MainThread.h"
#include "engine/scene/Resources.h"
#include "platform/DesktopDevice.h"
#include "platform/PlatformSettings.h"

namespace {

// Hands out the pointer itself by reference, so that instance() can fill it and Reset can clear
// it.
DesktopSupportClient*& Slot() {
    static DesktopSupportClient* client = nullptr;
    return client;
}

const StaticReset::Registration resets{[] { DesktopSupportClient::Reset(); }};

/// The shipped list of help pages from the first content root that has it.
JsonValue FaqList(std::filesystem::path& folder) {
    // The first root that has the file decides. If its text does not parse to an object, the
    // answer is an empty list and later roots are not tried; `folder` is set only on success.
    for (const std::string& root : Resources::roots()) {
        const std::filesystem::path file = std::filesystem::path(root) / DesktopSupportClient::FAQ_LIST;
        std::optional<std::string> text = Files::ReadAbsolute(file.string());
        if (!text) continue;
        std::optional<JsonValue> list = JsonValue::TryParse(*text);
        if (!list || !list->isObject()) {
            Log::Warning("The list of help pages is not readable: " + file.string());
            return JsonValue::MakeObject();
        }
        folder = std::filesystem::path(root) / DesktopSupportClient::PAGES_FOLDER;
        return std::move(*list);
    }
    return JsonValue::MakeObject();
}

// Writes one line per entry of "customMetadata" for the mail's body: {"level": "5"} gives "level :
// 5". Texts go in as they are, other kinds as their JSON; without such an object the body is
// empty.
std::string MetadataText(const JsonValue& metadata) {
    std::string text;
    const JsonValue& custom = metadata["customMetadata"];
    if (!custom.isObject()) return text;
    for (const std::string& key : custom.Keys()) {
        const JsonValue& value = custom[key];
        text += key + " : " + (value.isString() ? value.AsString() : value.Dump()) + "\n";
    }
    return text;
}

}  // namespace

DesktopSupportClient& DesktopSupportClient::instance() {
    if (!Slot()) Slot() = new DesktopSupportClient();
    return *Slot();
}

void DesktopSupportClient::Reset() {
    delete Slot();
    Slot() = nullptr;
}

void DesktopSupportClient::Install(const std::string& appId, const std::string& domain,
                                   const JsonValue& configuration) {
    // Decided anew by each call, so a later call with an empty id or domain turns an installed
    // client off again. The configuration is replaced in either case.
    installed_ = !appId.empty() && !domain.empty();
    configuration_ = configuration.isObject() ? configuration : JsonValue::MakeObject();
}

void DesktopSupportClient::Send(std::string eventName, JsonValue data) {
    MainThread::Post([this, eventName = std::move(eventName), data = std::move(data)] {
        // The client may have been reset since; only the live one speaks.
        if (Slot() != this) return;
        // Read when the event is delivered, so a listener set after the sending still hears it.
        // The copy keeps the delegate alive if the listener replaces itself during the call.
        Listener listener = listener_;
        if (listener) listener(eventName, data);
    });
}

void DesktopSupportClient::RequestUnreadMessageCount(bool) {
    if (!installed_) return;
    JsonValue data = JsonValue::MakeObject();
    data.Set("count", 0);
    Send("receivedUnreadMessageCount", std::move(data));
}

std::string DesktopSupportClient::PageUrl(const std::string& key, const std::string& kind) {
    std::filesystem::path folder;
    const JsonValue list = FaqList(folder);
    // `kind` is also the name of the list's member: "sections" and "faqs" hold objects looked up
    // by key, while "index" is a single text and ignores the key.
    const JsonValue& entry = kind == "index" ? list["index"] : list[kind][key];
    if (!entry.isString() || entry.StringView().empty()) return {};
    // Only a plain file name of the folder: the list cannot point elsewhere.
    const std::filesystem::path name(entry.AsString());
    // For example "billing.html" passes, while "../billing.html" has a parent path and gives an
    // empty address.
    if (name.has_parent_path() || name == "." || name == "..") return {};
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::absolute(folder / name, ec);
    if (ec || !std::filesystem::is_regular_file(file, ec)) return {};
    return "file://" + file.string();
}

bool DesktopSupportClient::OpenSession(const std::string& url, bool conversation) {
    if (!installed_ || url.empty()) return false;
    std::filesystem::path folder;
    // Called only for the folder it fills in, which OpenUrl gets along with the address.
    FaqList(folder);
    std::error_code ec;
    if (!DesktopDevice::OpenUrl(url, std::filesystem::absolute(folder, ec).string())) {
        Log::Warning("No browser or mail program could open the support page");
        return false;
    }
    // Reached only after the page or mail was opened, so a failed opening sends no events at all.
    // A conversation posts three events, a page two.
    Send("helpshiftSessionStarted", JsonValue::MakeObject());
    if (conversation) Send("conversationStart", JsonValue::MakeObject());
    // The browser or the mail program takes over from here: the session is over for the app.
    Send("helpshiftSessionEnded", JsonValue::MakeObject());
    return true;
}

bool DesktopSupportClient::ShowFAQs(const JsonValue&) { return OpenSession(PageUrl({}, "index"), false); }

bool DesktopSupportClient::ShowFAQSection(const std::string& sectionId, const JsonValue&) {
    return OpenSession(PageUrl(sectionId, "sections"), false);
}

bool DesktopSupportClient::ShowSingleFAQ(const std::string& publishId, const JsonValue&) {
    return OpenSession(PageUrl(publishId, "faqs"), false);
}

bool DesktopSupportClient::ShowConversation(const JsonValue& metadata) {
    const std::string address = PlatformSettings::current().root()["support"].GetString("email");
    if (address.empty()) {
        Log::Warning("No support address is set: \"support.email\" in the settings");
        return false;
    }
    // Each part is escaped on its own, so that a line break, "&" or "=" in the metadata stays
    // inside the body and does not start another mail field.
    const std::string mail = "mailto:" + Url::EscapeDataString(address) +
                             "?subject=" + Url::EscapeDataString("Corvane Support") +
                             "&body=" + Url::EscapeDataString(MetadataText(metadata));
    return OpenSession(mail, true);
}
