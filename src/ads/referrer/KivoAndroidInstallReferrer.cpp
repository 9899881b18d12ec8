/*
 * Asks the store plug-in for this install's referrer text and keeps the answer with the save data.
 * DoFirstUpdate starts a request when no text was loaded, so LoadMyData has to come before it. The
 * proxy's answer is sorted into text or none, with or without leave to retry;
 * OnInstallReferrerRequestCompleted then asks again or moves the result to the main thread. There
 * the text is decoded, stored and passed to the waiting callers.
 */
#include "ads/referrer/KivoAndroidInstallReferrer.h"

#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/threading/KivoThreadManager.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtil.h"
#include "engine/base/Url.h"
#include "platform/JavaBridge.h"

namespace {
const JavaValue& Arg(const JavaArgs& args, size_t index) {
    static const JavaValue none;
    return index < args.size() ? args[index] : none;
}
}  // namespace

KivoAndroidInstallReferrerCB::KivoAndroidInstallReferrerCB(OnInstallReferrerRequestCompleted callback)
    : referrerDataRecievedCB(std::move(callback)) {
    proxy = MakeShared<JavaObject>(CALLBACK_INTERFACE);
    // The handler holds a raw this, so it checks the life token first: an answer that comes after
    // this object has gone is dropped.
    std::weak_ptr<LifeToken> life = lifeToken();
    proxy->Define("OnInstallReferrerDataReceived", [this, life](const JavaArgs& a) {
        auto token = life.lock();
        if (token && token->alive)
            OnInstallReferrerDataReceived(Arg(a, 0).isNull() ? Shared<JavaObject>() : Arg(a, 0).AsObject(),
                                          Arg(a, 1).AsInt(), Arg(a, 2).AsString());
        return JavaValue();
    });
}

void KivoAndroidInstallReferrerCB::OnInstallReferrerDataReceived(const Shared<JavaObject>& details, int responseCode,
                                                                 const std::string& responseDescription) {
    if (responseCode != 0) {
        KivoLogger::LogError(
            Format("Install Referrer: Failed to retrieve referrer data: {0} ({1})", responseDescription, responseCode));
        // Codes 1 and -1 give none and allow a retry. Any other failure gives empty text, which
        // counts as an answer: it is stored, and later starts do not ask again.
        if (responseCode == 1 || responseCode == -1)
            referrerDataRecievedCB(std::nullopt, true);
        else
            referrerDataRecievedCB(std::string(), false);
        return;
    }
    if (details) {
        referrerDataRecievedCB(details->Call("getInstallReferrer").AsString(), false);
        return;
    }
    // Code 0 without details gives none and no retry; as none is not saved, the next start makes a
    // new request.
    KivoLogger::LogError(
        Format("Install Referrer: Exception occurred in native code while processing referrer data: "
               "{0} ({1})",
               responseDescription, 0));
    referrerDataRecievedCB(std::nullopt, false);
}

void KivoAndroidInstallReferrer::DoFirstUpdate() {
    if (!installReferrerString) StartRequest();
}

double KivoAndroidInstallReferrer::SecondsSinceRequestStart() const {
    return (KivoDateTime::UtcNow() - requestStartTime).totalSeconds();
}

void KivoAndroidInstallReferrer::StartRequest() {
    // Set on the first attempt alone, so the time limit covers the retries together instead of
    // starting anew with each.
    if (requestStartTime == DateTime()) requestStartTime = KivoDateTime::UtcNow();
    ++requestAttempts;
    Log::Info(Format("Install Referrer: Requesting install referrer data (attempt {0})...", requestAttempts));
    pendingCallback_ =
        MakeShared<KivoAndroidInstallReferrerCB>(KivoAndroidInstallReferrerCB::OnInstallReferrerRequestCompleted{
            this, &KivoAndroidInstallReferrer::OnInstallReferrerRequestCompleted});
    JavaBridge::CallStatic(ANDROID_INSTALL_REFERRER_CLASS_NAME, ANDROID_INSTALL_REFERRER_FUNCTION_NAME,
                           {JavaValue(JavaBridge::currentActivity()), JavaValue(pendingCallback_->proxy)});
}

void KivoAndroidInstallReferrer::OnInstallReferrerRequestCompleted(const std::optional<std::string>& referrer,
                                                                   bool canRetry) {
    // Attempts 1 and 2 may be followed by another, attempt 3 may not, as 3 <= 2 fails. Once 60
    // seconds have passed since the first attempt, even attempt 2 is final.
    if (!referrer && canRetry && requestAttempts <= MAX_REQUEST_ATTEMPTS - 1 &&
        SecondsSinceRequestStart() < MAX_RETRY_SECONDS) {
        StartRequest();
        return;
    }
    OnInstallReferrerDataReceived(referrer);
}

void KivoAndroidInstallReferrer::OnInstallReferrerDataReceived(const std::optional<std::string>& referrer) {
    std::weak_ptr<LifeToken> life = lifeToken();
    KivoThreadManager::ExecuteOnMainThread([this, life, referrer] {
        auto token = life.lock();
        if (!token || !token->alive) return;
        double seconds = SecondsSinceRequestStart();
        // None leaves installReferrerString unset and the waiting callbacks registered; clearing
        // the start time lets a later request begin a new time limit.
        if (!referrer) {
            Log::Error(Format("Install Referrer: Failed to retrieve install referrer data after {0} attempts ({1}s)",
                              requestAttempts, seconds));
            requestStartTime = DateTime();
            return;
        }
        // Text that cannot be decoded is used as it came. For example "utm_source%3DNews" becomes
        // "utm_source=news".
        std::string decoded = Url::Unescape(*referrer, true).value_or(*referrer);
        installReferrerString = Str::ToLowerInvariant(decoded);
        Log::Info(Format("Install Referrer: Received referrer data \"{0}\" in {1} attempts ({2}s)",
                         *installReferrerString, requestAttempts, seconds));
        requestStartTime = DateTime();
        if (!onRequestCompleted.empty()) {
            // The list is taken out before the call, so each waiting callback runs once and the
            // member is empty while they run.
            Multicast<void(const std::string&)> waiting = std::move(onRequestCompleted);
            onRequestCompleted.RemoveAll();
            waiting(*installReferrerString);
        }
    });
}

// After consumption the callback is dropped, in this run or a later one. With the text at hand it
// runs at once; otherwise it waits for the answer. An unset callback still marks the text as
// consumed.
void KivoAndroidInstallReferrer::WaitForInstallReferrerData(InstallReferrerDataReceivedCB callback) {
    if (installReferrerConsumed) return;
    if (installReferrerString) {
        if (callback.isSet()) callback(*installReferrerString);
        installReferrerConsumed = true;
        return;
    }
    onRequestCompleted.Add({this, [this, callback](const std::string& referrer) {
                                if (callback.isSet()) callback(referrer);
                                installReferrerConsumed = true;
                            }});
}

void KivoAndroidInstallReferrer::SaveMyData(KivoIStorageWriter& writer) {
    // None is kept as no key at all, so the next start asks again.
    if (installReferrerString) writer.SetString(INSTALL_REFERRER_KEY, *installReferrerString);
    writer.SetBool(INSTALL_REFERRER_CONSUMED_KEY, installReferrerConsumed);
}

void KivoAndroidInstallReferrer::LoadMyData(KivoIStorageReader& reader) {
    // The key's presence, not its text, decides: a stored empty answer comes back as a value and
    // keeps DoFirstUpdate from asking.
    installReferrerString = reader.HasKey(INSTALL_REFERRER_KEY)
                                ? std::optional<std::string>(reader.GetString(INSTALL_REFERRER_KEY, ""))
                                : std::nullopt;
    installReferrerConsumed = reader.GetBool(INSTALL_REFERRER_CONSUMED_KEY, false);
}
