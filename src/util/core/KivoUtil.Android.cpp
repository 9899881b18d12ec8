/*
 * Carries out KivoUtil's Android requests by calling Java through JavaBridge: many go to static
 * methods of helper classes, others to the current activity. Classes and methods are named by
 * strings, which must match the Java side because the compiler cannot check them. The files
 * directory is cached here after the first successful lookup, and GetPersistentDataPath builds on
 * it. Exceptions pass to the caller, except in the external directory lookup, which logs them.
 */
#include "util/core/KivoUtil.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/StaticReset.h"
#include "engine/host/Files.h"
#include "engine/host/Host.h"
#include "platform/JavaBridge.h"

namespace {

constexpr std::string_view UTILS_CLASS = "com.quenby.kivonativeandroidutils.KivoUtils";
constexpr std::string_view DATABASE_CLASS = "com.quenby.kivonativeandroidutils.KivoDatabaseQuery";
constexpr std::string_view PROCESS_KILLER_CLASS = "com.quenby.kivonativeandroidutils.KivoProcessKiller";

std::string cachedAndroidFilesDir;
// Clearing the cache makes the next GetAndroidFilesDir ask the activity again.
StaticReset::Registration reset{[] { cachedAndroidFilesDir.clear(); }};

JavaValue Utils(std::string_view method, const JavaArgs& args = {}) {
    return JavaBridge::CallStatic(UTILS_CLASS, method, args);
}

}  // namespace

Shared<JavaObject> KivoUtil::AndroidGetCurrentActivity() { return JavaBridge::currentActivity(); }

// `true` is Android's nonRoot argument: the task moves back even when this activity is not its
// root.
void KivoUtil::AndroidMoveTaskToBack() { AndroidGetCurrentActivity()->Call("moveTaskToBack", {true}); }

void KivoUtil::AndroidCreateProcessKiller(int seconds, bool logging) {
    // The new Java object is not kept on this side; constructing it is the whole request.
    JavaBridge::New(PROCESS_KILLER_CLASS, {AndroidGetCurrentActivity(), int32_t(seconds), logging});
}

bool KivoUtil::HasAndroidPermission(std::string_view permission) {
    return Utils("HasPermission", {permission}).AsBool();
}

bool KivoUtil::ShouldAskForAndroidPermission(std::string_view permission) {
    return Utils("ShouldAskForPermission", {permission}).AsBool();
}

std::string KivoUtil::GetAndroidWindowInsets() { return Utils("GetWindowInsets").AsString(); }

void KivoUtil::OpenAppSettingsPage() { Utils("OpenAppSettingsPage"); }

void KivoUtil::OpenAppNotificationsPage() { Utils("OpenAppNotificationsPage"); }

void KivoUtil::OpenAndroidDeveloperOptionsScreen() { Utils("OpenDeveloperOptionsScreen"); }

Shared<JavaObject> KivoUtil::GetAndroidSharedPreferences(std::string_view name) {
    return Utils("GetSharedPreferences", {name}).AsObject();
}

std::optional<std::string> KivoUtil::GetAndroidSharedPreferencesStringSanitized(std::string_view name,
                                                                                std::string_view key,
                                                                                std::string_view defaultValue) {
    JavaValue answer = Utils("GetSharedPreferencesStringSanitized", {name, key});
    // The default is not sent to Java. It stands in for a null answer and is returned as given,
    // without the decoding that a stored value goes through.
    if (answer.isNull()) return std::string(defaultValue);
    return DecodeStringFromAndroidJava(answer.AsString());
}

void KivoUtil::ClearAndroidSharedPreferences(std::string_view name) { Utils("ClearSharedPreferences", {name}); }

void KivoUtil::ClearAndroidDefaultSharedPreferences() { Utils("ClearDefaultSharedPreferences"); }

void KivoUtil::SetAndroidDefaultSharedPreferencesString(std::string_view key, std::string_view value) {
    Utils("SetDefaultSharedPreferencesString", {key, value});
}

std::optional<std::vector<std::vector<int32_t>>> KivoUtil::GetAndroidDatabaseQueryData(std::string_view database,
                                                                                       std::string_view query,
                                                                                       int expectedColumnCount) {
    JavaValue answer = JavaBridge::CallStatic(DATABASE_CLASS, "GetDatabaseQueryData", {database, query});
    // A null answer and an empty text both become nullopt, so callers cannot tell them apart.
    // Other text is split into rows of integers, with a space as the separator.
    if (answer.isNull()) return std::nullopt;
    std::string text = answer.AsString();
    if (text.empty()) return std::nullopt;
    return ParseListOfIntArraysFromString(text, expectedColumnCount, ' ');
}

void KivoUtil::DeleteAndroidDatabase(std::string_view database) {
    JavaBridge::CallStatic(DATABASE_CLASS, "DeleteDatabase", {database});
}

std::string KivoUtil::GetAndroidFilesDir() {
    // Empty means not yet known, so an empty answer is not cached and the next call asks again.
    if (cachedAndroidFilesDir.empty()) {
        // getFilesDir returns a java.io.File, whose toString is its path.
        Shared<JavaObject> dir = AndroidGetCurrentActivity()->Call("getFilesDir").AsObject();
        cachedAndroidFilesDir = dir->Call("toString").AsString();
    }
    return cachedAndroidFilesDir;
}

std::string KivoUtil::GetPersistentDataPath() {
    std::string dir = GetAndroidFilesDir();
    if (!dir.empty()) return dir;
    // Falls back to the host's file root, and to an empty path when there is no Files object
    // either.
    Files* files = Files::current();
    return files ? files->root() : std::string();
}

std::string KivoUtil::GetAndroidExternalFilesDirectory() {
    try {
        // A null type asks for the app's external folders themselves, not a subfolder such as
        // pictures; Android returns one per storage volume.
        JavaValue dirs = AndroidGetCurrentActivity()->Call("getExternalFilesDirs", {nullptr});
        Shared<JavaObject> emulated, removable;
        for (const JavaValue& entry : dirs.AsArray()) {
            Shared<JavaObject> dir = entry.AsObject();
            bool isRemovable =
                JavaBridge::CallStatic("android.os.Environment", "isExternalStorageRemovable", {dir}).AsBool();
            bool isEmulated =
                JavaBridge::CallStatic("android.os.Environment", "isExternalStorageEmulated", {dir}).AsBool();
            // A folder that is both emulated and removable counts as emulated only. If several
            // folders are of one kind, the last wins.
            if (isEmulated) emulated = dir;
            if (isRemovable && !isEmulated) removable = dir;
        }
        // Removable storage comes first: with built-in emulated storage and an SD card, the card's
        // path is returned.
        if (removable) return removable->Call("getAbsolutePath").AsString();
        if (emulated) return emulated->Call("getAbsolutePath").AsString();
    } catch (const std::exception& e) {
        KivoLogger::LogError(e.what());
    }
    // Also the result when no folder was of either kind, so callers must handle an empty path.
    return {};
}

void KivoUtil::DebugCrashApp() { Utils("DebugCrashApp"); }

void KivoUtil::DebugKillApplication() {
    // Only asks the host to quit, and does nothing when there is no host.
    if (Host* host = Host::instance()) host->RequestQuit();
}

void KivoUtil::ToggleStatusBar(bool, StatusBarStyle, StatusBarAnimation) {}
