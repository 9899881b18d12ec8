/*
 * Answers the app's Android calls on a desktop: Install registers Java classes with JavaBridge,
 * and their methods are small functions here that work through files, SDL and the desktop's own
 * programs. Preferences and notifications are held in JSON files that are loaded, changed and
 * stored again within a call, so they survive a restart. The nickname dialog and the photo picker
 * return at once and answer later by a message to the scene object; a photo pick is one shared
 * state, ended through AnswerPicker. Install also hooks TickNotifications in before each frame,
 * which ends a pick that waited too long and shows what has fallen due.
 */
#include "platform/DesktopPlugins.h"
#include "platform/DesktopTextRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/base/Base64.h"
#include "engine/base/Clock.h"
#include "engine/base/Format.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtil.h"
#include "engine/base/Url.h"
#include "engine/host/EngineLoop.h"
#include "engine/host/Files.h"
#include "engine/host/Host.h"
#include "engine/net/MainThread.h"
#include "platform/DesktopAdControl.h"
#include "platform/DesktopDevice.h"
#include "platform/DesktopNicknameDialog.h"
#include "platform/DesktopNotifications.h"
#include "platform/JavaBridge.h"
#include "platform/PlatformSettings.h"

namespace {

// Reminders that fell due together beyond these few are told as one.
constexpr int kMostNotificationsShownAtOnce = 3;

// Install registers its classes under these names, and objects made here report the same ones, so
// class and instance cannot drift apart.
constexpr std::string_view UTILS_CLASS = "com.quenby.kivonativeandroidutils.KivoUtils";
constexpr std::string_view DATABASE_CLASS = "com.quenby.kivonativeandroidutils.KivoDatabaseQuery";
constexpr std::string_view PROCESS_KILLER_CLASS = "com.quenby.kivonativeandroidutils.KivoProcessKiller";
constexpr std::string_view NICKNAME_DIALOG_CLASS = "com.quenby.kivonativeandroidutils.KivoNicknameDialog";
constexpr std::string_view IMAGE_PICKER_CLASS = "com.quenby.kivonativeandroidutils.KivoImagePicker";
constexpr std::string_view NOTIFICATIONS_CLASS = "com.quenby.kivonativeandroidutils.KivoNotificationServices";
constexpr std::string_view AD_PARAMS_CLASS = "com.quenby.kivonativeandroidutils.KivoAdParamsLite";
constexpr std::string_view SHARED_PREFS_FILE = "android_shared_prefs.json";
constexpr std::string_view ANDROID_ID_FILE = "android_id.txt";
/// The scene object that plug-ins answer to.
constexpr std::string_view ANSWER_OBJECT = "GameManager";

// The one bounds check for a call's arguments. A null argument passes and is the caller's to
// handle; an absent one throws, so index 1 of a one-argument call ends in a JavaException. The
// reference points into `args` and lasts no longer than the call.
const JavaValue& Arg(const JavaArgs& args, size_t index) {
    if (index >= args.size())
        throw JavaException(Format("java.lang.IllegalArgumentException: argument {0} missing", index));
    return args[index];
}

// ---- shared preferences: one JSON file of named tables, "" being the default one

JsonValue LoadSharedPrefs() {
    // With no Files yet, or no stored file, the preferences are simply empty; that is the normal
    // first start and is not logged.
    Files* files = Files::current();
    if (!files) return JsonValue::MakeObject();
    auto text = files->Read(SHARED_PREFS_FILE);
    if (!text) return JsonValue::MakeObject();
    auto parsed = JsonValue::TryParse(*text);
    if (!parsed || !parsed->isObject()) {
        Log::Warning("The stored Android shared preferences are not readable and count as empty");
        return JsonValue::MakeObject();
    }
    // The move is written out because returning what an optional holds would otherwise copy the
    // whole document.
    return std::move(*parsed);
}

// Rewrites all tables at once, so a caller must start from LoadSharedPrefs and change that, or the
// other tables are lost. Without a Files the change is dropped silently.
void StoreSharedPrefs(const JsonValue& all) {
    if (Files* files = Files::current()) files->Write(SHARED_PREFS_FILE, all.Dump(1));
}

// A read-only view of one named table. It keeps the name and no values: each getter loads the file
// again, so an object the app has held for long still sees later writes and clears.
Shared<JavaObject> MakeSharedPreferences(std::string name) {
    auto prefs = MakeShared<JavaObject>("android.content.SharedPreferences");
    // Returns the table by value, which it has to: the document it is picked from is a temporary
    // that ends with this statement.
    auto table = [name] { return LoadSharedPrefs()[name]; };
    prefs->Define("contains", [table](const JavaArgs& a) { return JavaValue(table().Has(Arg(a, 0).AsString())); });
    // A value of another type counts as missing and gives the caller's default, here and in the
    // getters below. The default is looked up only when it is needed, so leaving it out throws
    // only for a missing or mistyped value.
    prefs->Define("getBoolean", [table](const JavaArgs& a) {
        JsonValue v = table()[Arg(a, 0).AsString()];
        return JavaValue(v.isBool() ? v.AsBool() : Arg(a, 1).AsBool());
    });
    prefs->Define("getInt", [table](const JavaArgs& a) {
        JsonValue v = table()[Arg(a, 0).AsString()];
        return JavaValue(v.isInteger() ? static_cast<int32_t>(v.AsInt()) : Arg(a, 1).AsInt());
    });
    prefs->Define("getLong", [table](const JavaArgs& a) {
        JsonValue v = table()[Arg(a, 0).AsString()];
        return JavaValue(v.isInteger() ? v.AsLong() : Arg(a, 1).AsLong());
    });
    // Takes any stored number, where the two getters above insist on an integer.
    prefs->Define("getFloat", [table](const JavaArgs& a) {
        JsonValue v = table()[Arg(a, 0).AsString()];
        return JavaValue(v.isNumber() ? v.AsDouble() : Arg(a, 1).AsDouble());
    });
    // The default is handed back as it came, so a null default stays null instead of turning into
    // text.
    prefs->Define("getString", [table](const JavaArgs& a) {
        JsonValue v = table()[Arg(a, 0).AsString()];
        return v.isString() ? JavaValue(v.AsString()) : Arg(a, 1);
    });
    return prefs;
}

// ---- the activity and what hangs off it

std::string AndroidId() {
    // The id has to stay the same between starts, so it is made once and kept. A stored text of
    // any other length than 16 counts as damaged and is replaced by a new id. Without a Files
    // nothing can be kept, and each call gives a fresh one.
    Files* files = Files::current();
    if (files) {
        if (auto stored = files->Read(ANDROID_ID_FILE); stored && stored->size() == 16) return *stored;
    }
    std::random_device device;
    // Two 32-bit draws at eight hex digits each make the 16 characters that the length test above
    // expects; a change to this format must change that test too.
    std::string id = Format("{0:x8}{1:x8}", device(), device());
    if (files) files->Write(ANDROID_ID_FILE, id);
    return id;
}

// Holds a path and nothing more: neither method looks at the disk, so the path need not exist.
Shared<JavaObject> MakeFile(std::string path) {
    auto file = MakeShared<JavaObject>("java.io.File");
    file->Define("toString", [path](const JavaArgs&) { return JavaValue(path); });
    file->Define("getAbsolutePath", [path](const JavaArgs&) { return JavaValue(path); });
    return file;
}

/// What an intent carries: an action, a data link and extras. The launch intent's "data" extra is
/// the tapped notification's, kept by the device.
struct IntentState {
    // Matched by StartActivity against the two actions it can carry out.
    std::string action;
    // The link as plain text, whether it was given as a Uri object or as a string.
    std::string data;
    // Values keep their Java type, as the mail addresses arrive as an array and the subject and
    // body as strings.
    std::map<std::string, JavaValue> extras;
    // Sends reads and removals of the "data" extra to the device instead of to `extras`.
    bool launchIntent = false;
};

// Accepts both forms a link comes in: an object such as MakeUri's, asked for its text, or a plain
// string.
std::string UriText(const JavaValue& v) {
    if (auto object = v.AsObject()) return object->Call("toString").AsString();
    return v.AsString();
}

// Keeps the text as given, unparsed and unchecked, so toString returns exactly what went in.
Shared<JavaObject> MakeUri(std::string text) {
    auto uri = MakeShared<JavaObject>("android.net.Uri");
    uri->Define("toString", [text](const JavaArgs&) { return JavaValue(text); });
    return uri;
}

// All the methods share one state through the pointer, so what putExtra stores is seen by
// getStringExtra and by StartActivity. The state lives as long as the intent object's functions
// do.
Shared<JavaObject> MakeIntent(std::shared_ptr<IntentState> state) {
    auto intent = MakeShared<JavaObject>("android.content.Intent");
    intent->Define("getStringExtra", [state](const JavaArgs& a) {
        std::string key = Arg(a, 0).AsString();
        if (state->launchIntent && key == "data") {
            // Empty launch data reads as null, which is how the app tells an ordinary start from a
            // tapped notification.
            if (DesktopDevice::launchNotificationData().empty()) return JavaValue();
            return JavaValue(DesktopDevice::launchNotificationData());
        }
        auto it = state->extras.find(key);
        return it == state->extras.end() ? JavaValue() : it->second;
    });
    intent->Define("removeExtra", [state](const JavaArgs& a) {
        std::string key = Arg(a, 0).AsString();
        // Cleared on the device, not just in this intent: each getIntent call builds a new intent,
        // and the next one would otherwise report the same tap again.
        if (state->launchIntent && key == "data") DesktopDevice::SetLaunchNotificationData({});
        state->extras.erase(key);
        return JavaValue();
    });
    intent->Define("putExtra", [state](const JavaArgs& a) {
        state->extras[Arg(a, 0).AsString()] = Arg(a, 1);
        return JavaValue();
    });
    // Replaces a link given to the constructor.
    intent->Define("setData", [state](const JavaArgs& a) {
        state->data = UriText(Arg(a, 0));
        return JavaValue();
    });
    // Accepted so that the call succeeds; the flags themselves are dropped.
    intent->Define("addFlags", [](const JavaArgs&) { return JavaValue(); });
    // A copy taken now. No method here changes the action afterwards, so the field and the state
    // stay equal.
    intent->SetField("action", state->action);
    // The activity reads the state back when it is asked to start this intent.
    intent->Define("$state", [state](const JavaArgs&) {
        // The layout StartActivity relies on: action, data, then a list of [key, value] pairs, as
        // in ["…SENDTO", "mailto:", [["…SUBJECT", "Hi"]]]. Change the order here and there
        // together.
        JavaValue::Array extras;
        for (auto& [key, value] : state->extras) extras.push_back(JavaValue(JavaValue::Array{key, value}));
        return JavaValue(JavaValue::Array{state->action, state->data, JavaValue(extras)});
    });
    return intent;
}

// Each call builds a new intent with no extras of its own; the tapped notification's data is still
// found, as it is read from the device.
Shared<JavaObject> MakeLaunchIntent() {
    auto state = std::make_shared<IntentState>();
    state->launchIntent = true;
    return MakeIntent(state);
}

/// A mail form or a web page is the one kind of activity a desktop can start: through xdg-open.
void StartActivity(const JavaValue& value) {
    // Anything that is not one of MakeIntent's objects is ignored without an error, since only
    // those carry "$state".
    auto intent = value.AsObject();
    if (!intent || !intent->Has("$state")) return;
    // Held by value, because the result of the call is a temporary and the pairs in it are read
    // further down.
    const JavaValue::Array parts = intent->Call("$state").AsArray();
    std::string action = parts[0].AsString(), data = parts[1].AsString();
    if (action == "android.intent.action.VIEW") {
        DesktopDevice::OpenUrl(data);
        return;
    }
    // Other actions end here in silence, and so does a SENDTO to another scheme, such as "smsto:".
    if (action != "android.intent.action.SENDTO" || !Str::StartsWith(data, "mailto:")) return;
    std::string to, subject, body;
    for (const JavaValue& pair : parts[2].AsArray()) {
        const auto& kv = pair.AsArray();
        std::string key = kv[0].AsString();
        if (key == "android.intent.extra.EMAIL") {
            // Several addresses become one comma-separated list: "a@x" and "b@x" give "a@x,b@x".
            for (const JavaValue& address : kv[1].AsArray()) to += (to.empty() ? "" : ",") + address.AsString();
        } else if (key == "android.intent.extra.SUBJECT") {
            subject = kv[1].AsString();
        } else if (key == "android.intent.extra.TEXT") {
            body = kv[1].AsString();
        }
    }
    // Each part is escaped on its own so that the user's text cannot end a field early: a subject
    // "A&B" becomes "A%26B", where a bare "&" would start a new field. An empty subject or body is
    // still written, as an empty field.
    std::string mail = "mailto:" + Url::EscapeDataString(to) + "?subject=" + Url::EscapeDataString(subject) +
                       "&body=" + Url::EscapeDataString(body);
    DesktopDevice::OpenUrl(mail);
}

// Minimises the window when there is one and returns without pausing the host itself. A headless
// host, or a thread on which no window's GL context is current, has nothing to minimise, so the
// host is paused directly.
void MoveToBackground() {
    Host* host = Host::instance();
    if (!host) return;
    if (!host->isHeadless()) {
        if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
            SDL_MinimizeWindow(window);
            return;
        }
    }
    host->SetPaused(true);
}

// Install makes one activity and keeps it as a static field. Its methods ask DesktopDevice at the
// time of the call, so nothing read here grows stale with the object.
Shared<JavaObject> MakeActivity() {
    auto activity = MakeShared<JavaObject>("android.app.Activity");
    // Reports success whatever MoveToBackground found to do.
    activity->Define("moveTaskToBack", [](const JavaArgs&) {
        MoveToBackground();
        return JavaValue(true);
    });
    activity->Define("getFilesDir",
                     [](const JavaArgs&) { return JavaValue(MakeFile(DesktopDevice::FilesDirectory())); });
    // An empty list, not null, so that a loop over the folders just ends.
    activity->Define("getExternalFilesDirs", [](const JavaArgs&) { return JavaValue(JavaValue::Array{}); });
    activity->Define("getPackageName", [](const JavaArgs&) { return JavaValue(DesktopDevice::PACKAGE_NAME); });
    // An object without methods: it serves as the first argument to Settings.Secure's getString,
    // which looks only at the second.
    activity->Define("getContentResolver", [](const JavaArgs&) {
        return JavaValue(MakeShared<JavaObject>("android.content.ContentResolver"));
    });
    activity->Define("getIntent", [](const JavaArgs&) { return JavaValue(MakeLaunchIntent()); });
    activity->Define("getPackageManager", [](const JavaArgs&) {
        auto pm = MakeShared<JavaObject>("android.content.pm.PackageManager");
        // No other apps are installed beside a desktop game.
        pm->Define("getLaunchIntentForPackage", [](const JavaArgs& a) {
            // Null for another package is the answer for an app that is not installed, and the app
            // can test for it.
            return Arg(a, 0).AsString() == DesktopDevice::PACKAGE_NAME ? JavaValue(MakeLaunchIntent()) : JavaValue();
        });
        pm->Define("getPackageInfo", [](const JavaArgs& a) {
            // Here a foreign package throws instead of giving null, as Android's own
            // getPackageInfo does.
            if (Arg(a, 0).AsString() != DesktopDevice::PACKAGE_NAME)
                throw JavaException("android.content.pm.PackageManager$NameNotFoundException");
            auto info = MakeShared<JavaObject>("android.content.pm.PackageInfo");
            info->SetField("versionCode", int32_t(DesktopDevice::VersionCode()));
            info->SetField("versionName", DesktopDevice::VersionName());
            return JavaValue(info);
        });
        return JavaValue(pm);
    });
    activity->Define("startActivity", [](const JavaArgs& a) {
        StartActivity(Arg(a, 0));
        return JavaValue();
    });
    return activity;
}

// ---- the nickname dialog: zenity or kdialog where one exists, else a box of our own in the window

/// The desktop's text-entry dialog, or nothing when none is installed. kdialog keeps its own
/// button labels, and takes the current name as a plain argument: after "--", so that a name
/// such as "--help" is not read as an option.
std::vector<std::string> NicknameDialogCommand(const std::string& title, const std::string& description,
                                               const std::string& current, const std::string& cancel,
                                               const std::string& ok) {
    // zenity comes first, as it can show both button labels. Each text is joined to its option by
    // "=" in one argument, so a title that begins with dashes is still read as the title.
    if (DesktopDevice::HasProgram("zenity"))
        return {"zenity",
                "--entry",
                "--title=" + title,
                "--text=" + description,
                "--entry-text=" + current,
                "--ok-label=" + ok,
                "--cancel-label=" + cancel};
    if (DesktopDevice::HasProgram("kdialog"))
        return {"kdialog", "--title", title, "--inputbox", description, "--", current};
    // The empty list tells ShowNicknameDialog to open the box in the window instead.
    return {};
}

// The single way out for a nickname answer, used both by the box in the window and from the thread
// that runs a desktop dialog.
void AnswerNickname(std::string method, std::string text) {
    JavaBridge::SendMessage(std::string(ANSWER_OBJECT), std::move(method), std::move(text));
}

// Arguments are title, description, an optional text that only the box in the window uses, the
// cancel label, the ok label and the current name. The call returns before the user answers, and
// one of the two OnNicknameDialog messages follows.
void ShowNicknameDialog(const JavaArgs& a) {
    std::string title = Arg(a, 0).AsString(), description = Arg(a, 1).AsString();
    std::string cancel = Arg(a, 3).AsString(), ok = Arg(a, 4).AsString();
    std::string current;
    // The name travels as Base64 in both directions. Null, or text that does not decode, opens the
    // dialog with an empty field.
    if (!Arg(a, 5).isNull()) current = Base64::Decode(Arg(a, 5).AsString()).value_or(std::string());
    std::vector<std::string> dialog = NicknameDialogCommand(title, description, current, cancel, ok);
    if (dialog.empty()) {
        DesktopNicknameDialog::Texts texts{
            title, description, Arg(a, 2).isNull() ? std::string() : Arg(a, 2).AsString(), cancel, ok, current};
        // The box lives in the scene, which only the main loop may touch.
        auto open = [texts = std::move(texts)] {
            // No value means the user cancelled; an empty string is a name that was confirmed, and
            // is sent as such.
            const bool shown = DesktopNicknameDialog::Open(texts, [](std::optional<std::string> entered) {
                if (entered)
                    AnswerNickname("OnNicknameDialogConfirmed", Base64::Encode(*entered));
                else
                    AnswerNickname("OnNicknameDialogCancelled", "cancelled");
            });
            // A box that could not open counts as a cancel, so the app still gets an answer to its
            // request.
            if (!shown) AnswerNickname("OnNicknameDialogCancelled", "no dialog");
        };
        if (MainThread::IsMainThread())
            open();
        else
            MainThread::Post(std::move(open));
        return;
    }
    // The dialog's program runs until the user closes it, so it gets a thread of its own and the
    // game keeps drawing. The thread is detached and owns its copy of the command, so nothing here
    // has to outlive it.
    std::thread([dialog = std::move(dialog)] {
        std::string entered;
        // The program's output ends in a newline that is not part of the name, hence the trimming:
        // "Ann\n" is sent as the Base64 of "Ann", "QW5u".
        int status = DesktopDevice::RunForOutput(dialog, entered);
        while (!entered.empty() && (entered.back() == '\n' || entered.back() == '\r')) entered.pop_back();
        // Zero is the one status for a confirmed name. Cancelling and a program that failed to run
        // look alike here, and both cancel.
        if (status == 0) {
            AnswerNickname("OnNicknameDialogConfirmed", Base64::Encode(entered));
        } else {
            AnswerNickname("OnNicknameDialogCancelled", "cancelled");
        }
    }).detach();
}

// ---- the photo picker: zenity where it exists, else the next file dropped on the window

struct PickerState {
    // True from ShowImagePicker until AnswerPicker. A file that arrives while it is false is
    // ignored.
    bool waiting = false;
    // The name the app asked for; just its stem is used, for both stored copies.
    std::string outputFileName;
    // The longest side of the preview in pixels, at least 1.
    int maxSize = 4096;
    // Whether this state has already signed up for the host's dropped files. Install clears it
    // with the rest.
    bool hostListening = false;
    // Without a file dialog the pick waits for a dropped file, but not for ever: its spinner blocks the app.
    double dropDeadline = -1;
};

// Counted from the moment the pick opens, and checked before each frame by EndStalePick.
constexpr double DROP_WAIT_SECONDS = 120;

// One state, as one pick can be open at a time. It has no lock, so the thread that runs the file
// dialog never touches it and posts its result to the main thread instead.
PickerState& Picker() {
    static PickerState state;
    return state;
}

// Tells its listeners true when a pick starts to wait for a dropped file and false when that wait
// ends, whatever the outcome.
Multicast<void(bool)>& AwaitingDrop() {
    static Multicast<void(bool)> listeners;
    return listeners;
}

// Every pick ends here, successful or not. The deadline is read before it is reset, or the
// listeners would never hear that the wait is over. The state is cleared before the message and
// the listeners, so whatever they run finds the pick already closed.
void AnswerPicker(std::string method, std::string text) {
    const bool awaitedDrop = Picker().dropDeadline >= 0;
    Picker().waiting = false;
    Picker().dropDeadline = -1;
    JavaBridge::SendMessage(std::string(ANSWER_OBJECT), std::move(method), std::move(text));
    if (awaitedDrop) AwaitingDrop().Invoke(false);
}

// A photo larger than these is refused before it is decoded.
constexpr int64_t MAX_PICKED_FILE_BYTES = 40ll * 1024 * 1024;
// A decoded picture takes 4 bytes a pixel, so this limit stands for about 320 MB, which a small,
// well-compressed file could otherwise claim. A photo of 10000 by 8000 is exactly at the limit and
// still passes.
constexpr int64_t MAX_PICKED_PIXELS = 80ll * 1000 * 1000;

// Reads up to four bytes, highest first: 01 02 gives 258. The caller must have checked that they
// lie inside `b`. The cast to unsigned keeps a byte of 0x80 or more from being extended with ones.
uint32_t BigEndian(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<uint8_t>(b[at + size_t(i)]);
    return v;
}

/// Width and height from a PNG or JPEG header, without decoding; false for anything else.
bool PictureSize(const std::string& b, int64_t& width, int64_t& height) {
    static const std::string PNG_SIGNATURE("\x89PNG\r\n\x1a\n", 8);
    // A PNG starts with 8 signature bytes, then the IHDR chunk: 4 bytes of length, its name at 12,
    // the width at 16 and the height at 20. Hence the 24 bytes needed before anything is read.
    if (b.size() >= 24 && b.compare(0, 8, PNG_SIGNATURE) == 0 && b.compare(12, 4, "IHDR") == 0) {
        width = BigEndian(b, 16, 4);
        height = BigEndian(b, 20, 4);
        return width > 0 && height > 0;
    }
    // A JPEG starts with FF D8. The 4 bytes also cover a first marker's two bytes after it, so
    // this is the last check before the walk.
    if (b.size() < 4 || static_cast<uint8_t>(b[0]) != 0xFF || static_cast<uint8_t>(b[1]) != 0xD8) return false;
    size_t at = 2;
    // Walks from segment to segment until one holds the frame size. Each turn moves `at` forward,
    // and the condition guarantees the marker and the length after it, so the walk ends and stays
    // inside the data.
    while (at + 4 <= b.size()) {
        if (static_cast<uint8_t>(b[at]) != 0xFF) return false;
        const uint8_t marker = static_cast<uint8_t>(b[at + 1]);
        // A marker may be preceded by any number of FF fill bytes, so one is skipped at a time: FF
        // FF C0 is read as FF C0.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        // These markers stand alone, with no length behind them; reading one would take the next
        // marker's bytes for a length.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        // Counts its own two bytes but not the marker's. FF E0 00 10 has length 16, and the next
        // marker is 18 bytes further on.
        const uint32_t length = BigEndian(b, at + 2, 2);
        // C0 to CF announce a frame, except three that share the range: C4 holds Huffman tables,
        // C8 is reserved and CC sets up arithmetic coding. Taking one of those for a frame would
        // read a size out of unrelated bytes.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // From the marker on: 2 bytes of marker, 2 of length, 1 of precision, then the height
            // at 5 and the width at 7, so 9 bytes must be there. The height comes first, unlike in
            // a PNG.
            if (at + 9 > b.size()) return false;
            height = BigEndian(b, at + 5, 2);
            width = BigEndian(b, at + 7, 2);
            return width > 0 && height > 0;
        }
        // The length includes its own two bytes, so a smaller one can only be damage.
        if (length < 2) return false;
        at += 2 + length;
    }
    return false;
}

/// The photo scaled down to fit `maxSize`, as PNG bytes; empty when it cannot be decoded.
std::string ShrunkCopy(const std::string& bytes, int maxSize) {
    // SDL reads straight from `bytes` without a copy, so they must stay alive until the picture is
    // loaded. The 1 passed to IMG_Load_RW makes it close the stream, also when loading fails.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) return {};
    // The stretch below works on two 32-bit surfaces of the same format, whatever the photo's own
    // format was.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return {};
    // The longer side decides, and the 1.0 keeps a small photo from being enlarged. 4000 by 3000
    // with a maxSize of 1000 gives 0.25, so 1000 by 750. A very narrow photo, 8000 by 2, would
    // round down to a height of 0, which the lower bound of 1 prevents.
    const double factor = std::min(1.0, double(maxSize) / double(std::max(rgba->w, rgba->h)));
    const int w = std::max(1, static_cast<int>(rgba->w * factor)), h = std::max(1, static_cast<int>(rgba->h * factor));
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    std::string out;
    if (small && SDL_SoftStretchLinear(rgba, nullptr, small, nullptr) == 0) {
        // The PNG goes by way of a temporary file, as IMG_SavePNG writes to a path. The random
        // number keeps two copies from sharing one name.
        const std::string temp = (std::filesystem::temp_directory_path() /
                                  ("corvane-picked-" + std::to_string(std::random_device{}()) + ".png"))
                                     .string();
        if (IMG_SavePNG(small, temp.c_str()) == 0) out = Files::ReadAbsolute(temp).value_or(std::string());
        // Removed whether or not the save worked. With the error code a failed removal does not
        // throw, so the surfaces below are still freed.
        std::error_code ec;
        std::filesystem::remove(temp, ec);
    }
    // Reached with `out` still empty when the surface, the stretch, the save or the read failed;
    // the caller takes that as a photo it cannot use.
    if (small) SDL_FreeSurface(small);
    SDL_FreeSurface(rgba);
    return out;
}

/// Copies the chosen photo into the app's cache folder, so the app never holds the user's own
/// file: only a PNG or JPEG of a sensible size is taken, it is only ever read as a picture, and
/// the preview copy is shrunk to the size the app asked for.
void TakePickedImage(const std::string& chosen) {
    // Drops a file that nobody waits for: one that lands on the window by chance, or a dialog's
    // choice after the pick was cancelled or answered by a dropped file.
    if (!Picker().waiting) return;
    Files* files = Files::current();
    std::string extension = std::filesystem::path(chosen).extension().string();
    // "Photo.JPG" is accepted as ".jpg". The cast matters, as tolower is undefined for a negative
    // char.
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (extension != ".png" && extension != ".jpg" && extension != ".jpeg")
        return AnswerPicker("OnImagePickerFailed", "The file is not a PNG or JPEG image");
    std::error_code ec;
    // The size is asked before the file is read, so that a huge one never enters memory. When it
    // cannot be told, the read is skipped too and the pick fails as unreadable.
    const auto bytesOnDisk = std::filesystem::file_size(chosen, ec);
    if (!ec && bytesOnDisk > uint64_t(MAX_PICKED_FILE_BYTES))
        return AnswerPicker("OnImagePickerFailed", "The picked photo is too large");
    auto bytes = ec ? std::nullopt : Files::ReadAbsolute(chosen);
    if (!files || !bytes) return AnswerPicker("OnImagePickerFailed", "The picked file cannot be read");
    int64_t width = 0, height = 0;
    // The extension alone proves nothing: a text file renamed to ".png" ends here. The size comes
    // from the header, so an oversized photo is refused before the costly decoding.
    if (!PictureSize(*bytes, width, height))
        return AnswerPicker("OnImagePickerFailed", "The file is not a PNG or JPEG image");
    if (width * height > MAX_PICKED_PIXELS) return AnswerPicker("OnImagePickerFailed", "The picked photo is too large");
    // A photo that already fits is its own preview, with its bytes and its extension unchanged.
    std::string preview = *bytes;
    std::string previewExtension = extension;
    if (std::max(width, height) > Picker().maxSize) {
        preview = ShrunkCopy(*bytes, Picker().maxSize);
        // ShrunkCopy writes PNG whatever it was given, so a JPEG's preview changes its extension.
        previewExtension = ".png";
        if (preview.empty()) return AnswerPicker("OnImagePickerFailed", "The picked photo cannot be read");
    }
    // Only the file name part is ours to use: the copies stay inside the cache folder.
    std::string stem = std::filesystem::path(Picker().outputFileName).filename().stem().string();
    // Taking the file name and then its stem turns "a/b/photo.jpg" into "photo". What is left can
    // still be empty or name a folder, and then a fixed name stands in.
    if (stem.empty() || stem == "." || stem == "..") stem = "picked";
    const std::string folder = "cache/";
    // For "photo" and a large JPEG these are "cache/photo.jpg" and "cache/photo_preview.png". The
    // suffix keeps the preview from overwriting the source when both have the same extension.
    const std::string source = folder + stem + extension, previewName = folder + stem + "_preview" + previewExtension;
    if (!files->CreateFolder("cache") || !files->Write(source, *bytes) || !files->Write(previewName, preview))
        return AnswerPicker("OnImagePickerFailed", "The picked photo could not be stored");
    // The answer is one string: the full path of the source, ",-,", and the full path of the
    // preview, in that order.
    AnswerPicker("OnImagePickerSucceeded", files->PathOf(source) + ",-," + files->PathOf(previewName));
}

/// The desktop's file dialog for pictures, or nothing when none is installed.
std::vector<std::string> FileDialogCommand(const std::string& title) {
    if (DesktopDevice::HasProgram("zenity"))
        return {"zenity", "--file-selection", "--title=" + title, "--file-filter=Images | *.png *.jpg *.jpeg"};
    if (DesktopDevice::HasProgram("kdialog")) {
        // kdialog wants a folder to start in; without a HOME it is the current one.
        const char* home = std::getenv("HOME");
        return {"kdialog", "--title", title, "--getopenfilename", home ? home : ".", "Images (*.png *.jpg *.jpeg)"};
    }
    return {};
}

// Arguments are the title, the largest preview side, which may be null, and the output file name.
// The call returns at once, and an OnImagePicker message brings the outcome.
void ShowImagePicker(const JavaArgs& a) {
    std::string title = Arg(a, 0).AsString();
    Picker().waiting = true;
    Picker().outputFileName = Arg(a, 2).AsString();
    // A size of 0 or less becomes 1, since ShrunkCopy divides by the photo's size to reach it and
    // needs a positive factor.
    Picker().maxSize = std::max(1, Arg(a, 1).isNull() ? 4096 : Arg(a, 1).AsInt());
    // Signed up at the first pick, when there is a host to listen to. After Install has reset the
    // flag this runs once more, and AddUnique keeps a host that already has the delegate from
    // calling it twice.
    if (Host* host = Host::instance(); host && !Picker().hostListening) {
        host->onFileDropped.AddUnique(Delegate<void(const std::string&)>::Unowned(&DesktopPlugins::OnFileDropped));
        Picker().hostListening = true;
    }
    std::vector<std::string> dialog = FileDialogCommand(title);
    if (dialog.empty()) {
        // The next dropped file answers.
        Picker().dropDeadline = Clock::current().RealtimeSeconds() + DROP_WAIT_SECONDS;
        // Told after the deadline is set, as AnswerPicker goes by that deadline to send the
        // matching false.
        AwaitingDrop().Invoke(true);
        return;
    }
    // An open dialog has no time limit. A file dropped on the window meanwhile still answers the
    // pick, and the dialog's own result is then ignored.
    Picker().dropDeadline = -1;
    std::thread([dialog] {
        std::string chosen;
        int status = DesktopDevice::RunForOutput(dialog, chosen);
        while (!chosen.empty() && (chosen.back() == '\n' || chosen.back() == '\r')) chosen.pop_back();
        // Back to the main thread, where the pick's state and the copying belong.
        MainThread::Post([status, chosen] {
            if (status == 0 && !chosen.empty()) return TakePickedImage(chosen);
            // Covers a closed dialog, a failed program and an empty choice. The check avoids a
            // second answer to a pick that has already ended.
            if (Picker().waiting) AnswerPicker("OnImagePickerFailed", "cancelled");
        });
    }).detach();
}

// ---- local notifications: a schedule kept in the data folder, shown through notify-send

JsonValue LoadSchedule() { return DesktopNotifications::Load(); }

// Replaces the whole file, so each change begins with LoadSchedule and ends here.
void StoreSchedule(const JsonValue& schedule) { DesktopNotifications::Store(schedule); }

// Removes every entry with this code, not just the first. The list can be used unchecked because
// Load always provides it.
void RemoveRequest(JsonValue& schedule, int32_t requestCode) {
    auto& list = schedule["scheduled"].array();
    std::erase_if(list, [requestCode](const JsonValue& n) { return n.GetInt("requestCode") == requestCode; });
}

// The service keeps nothing in memory: each method loads the file, changes it and stores it, so
// what it schedules is still there at the next start.
Shared<JavaObject> MakeNotificationService() {
    auto service = MakeShared<JavaObject>(std::string(NOTIFICATIONS_CLASS));
    service->Define("createNotificationChannel", [](const JavaArgs& a) {
        JsonValue schedule = LoadSchedule();
        JsonValue channel = JsonValue::MakeObject();
        channel.Set("name", Arg(a, 1).AsString());
        channel.Set("description", Arg(a, 2).AsString());
        channel.Set("importance", Arg(a, 3).AsInt());
        // Creating a channel under an existing id replaces its name, description and importance.
        schedule["channels"].Set(Arg(a, 0).AsString(), std::move(channel));
        StoreSchedule(schedule);
        return JavaValue();
    });
    service->Define("deleteNotificationChannel", [](const JavaArgs& a) {
        JsonValue schedule = LoadSchedule();
        // Only the channel goes; notifications scheduled for it stay in the list.
        schedule["channels"].Remove(Arg(a, 0).AsString());
        StoreSchedule(schedule);
        return JavaValue();
    });
    service->Define("scheduleNotification", [](const JavaArgs& a) {
        // All the arguments are read before the schedule is loaded, so a missing one throws with
        // the file untouched. Argument 7 is not used. `fireMs` is in Unix milliseconds, and a
        // `repeatMs` of 0 or less means it is shown once.
        JsonValue n = JsonValue::MakeObject();
        n.Set("fireMs", Arg(a, 0).AsLong());
        n.Set("repeatMs", Arg(a, 1).AsLong());
        n.Set("requestCode", Arg(a, 2).AsInt());
        n.Set("id", Arg(a, 3).AsInt());
        n.Set("channel", Arg(a, 4).AsString());
        n.Set("title", Arg(a, 5).AsString());
        n.Set("body", Arg(a, 6).AsString());
        n.Set("smallIcon", Arg(a, 8).AsString());
        n.Set("largeIcon", Arg(a, 9).AsString());
        n.Set("data", Arg(a, 10).AsString());
        JsonValue schedule = LoadSchedule();
        // A request code stands for one pending notification: scheduling it again moves it instead
        // of adding a second.
        RemoveRequest(schedule, n.GetInt("requestCode"));
        schedule["scheduled"].Push(std::move(n));
        StoreSchedule(schedule);
        return JavaValue();
    });
    service->Define("cancelNotification", [](const JavaArgs& a) {
        JsonValue schedule = LoadSchedule();
        // Goes by the request code, not by the "id" the notification also carries. Comparing sizes
        // is enough to see a change, as RemoveRequest can only shorten the list.
        const size_t before = schedule["scheduled"].size();
        RemoveRequest(schedule, Arg(a, 0).AsInt());
        // A cancel-all asks for every kind: only a real change is worth a write.
        if (schedule["scheduled"].size() != before) StoreSchedule(schedule);
        return JavaValue();
    });
    // What notify-send showed cannot be taken back.
    service->Define("clearAllNotifications", [](const JavaArgs&) { return JavaValue(); });
    return service;
}

void TickNotifications() {
    // Done on each frame, ahead of the once-a-second limit below, so a wait ends on time.
    DesktopPlugins::EndStalePick();
    static double lastCheck = -1;
    double now = Clock::current().RealtimeSeconds();
    // Checked at 10.0, the schedule is skipped at 10.4 and looked at again at 11.0. The negative
    // start lets the first frame through, and a clock that jumped back is checked at once instead
    // of holding the notifications up until it catches up.
    if (lastCheck >= 0 && now >= lastCheck && now - lastCheck < 1.0) return;
    lastCheck = now;
    DesktopPlugins::ShowDueNotifications();
}

// ---- ad parameters: the settings' `adParams`, ready at once

Shared<JavaObject> MakeAdParams(const JavaArgs& a) {
    // The app's callback object. It may be null, and then no ready call is made, but the argument
    // has to be there.
    Shared<JavaObject> proxy = Arg(a, 1).AsObject();
    auto params = MakeShared<JavaObject>(std::string(AD_PARAMS_CLASS));
    // Looks the value up in the settings at each call, so the object never holds an old copy.
    auto value = [](const JavaArgs& args) { return PlatformSettings::current().adParams()[Arg(args, 0).AsString()]; };
    // A value that is missing or of another type gives the caller's default unchanged; the integer
    // and the bool below do the same.
    params->Define("GetAdParamLiteString", [value](const JavaArgs& args) {
        JsonValue v = value(args);
        return v.isString() ? JavaValue(v.AsString()) : Arg(args, 1);
    });
    params->Define("GetAdParamLiteInt", [value](const JavaArgs& args) {
        JsonValue v = value(args);
        return v.isInteger() ? JavaValue(int32_t(v.AsInt())) : Arg(args, 1);
    });
    params->Define("GetAdParamLiteBool", [value](const JavaArgs& args) {
        JsonValue v = value(args);
        return v.isBool() ? JavaValue(v.AsBool()) : Arg(args, 1);
    });
    // The list comes back as JSON text under one key, and items that are not strings are left out:
    // ["a", 1, "b"] gives {"arraydata":["a","b"]}. There is no default here; anything but an array
    // gives an empty list.
    params->Define("GetAdParamLiteArray", [value](const JavaArgs& args) {
        JsonValue v = value(args);
        JsonValue wrapper = JsonValue::MakeObject();
        JsonValue data = JsonValue::MakeArray();
        if (v.isArray())
            for (const JsonValue& item : v.array())
                if (item.isString()) data.Push(item);
        wrapper.Set("arraydata", std::move(data));
        return JavaValue(wrapper.Dump());
    });
    // The values are there already; the answer still comes later, as the device's would.
    if (proxy) {
        // Posted so that the constructor returns first and the app already holds the object when
        // it hears that it is ready. The captured proxy stays alive until then.
        MainThread::Post([proxy] { Guarded("KivoAdParamsLite", [&] { proxy->Call("OnAdParamsReady"); }); });
    }
    return params;
}

}  // namespace

// Returns how many notifications were shown, counting the summary as one. With five due at once,
// three are shown, the other two share the line "2 more reminders came due", and the result is 4.
int DesktopPlugins::ShowDueNotifications() {
    Files* files = Files::current();
    if (!files || !files->Exists(NOTIFICATIONS_FILE)) return 0;
    int64_t now = Clock::current().UtcNow().ToUnixTimeMilliseconds();
    // Most seconds nothing is due: the schedule is copied only to be changed.
    if (!DesktopNotifications::AnyDue(now)) return 0;
    JsonValue schedule = LoadSchedule();
    int shown = 0, folded = 0;
    bool changed = false;
    // The list is rebuilt from the entries that still have a future: those not yet due and those
    // that repeat.
    JsonValue::Array kept;
    for (JsonValue& n : schedule["scheduled"].array()) {
        int64_t fire = n.GetLong("fireMs"), repeat = n.GetLong("repeatMs");
        if (fire > now) {
            kept.push_back(std::move(n));
            continue;
        }
        // From here on the entry is either dropped or moved to a later time, so the file has to be
        // rewritten even when it was only counted for the summary.
        changed = true;
        // A few are shown; the rest that fell due at once are told as one more.
        if (shown < kMostNotificationsShownAtOnce) {
            DesktopDevice::ShowNotification(n.GetString("title"), n.GetString("body"));
            ++shown;
        } else {
            ++folded;
        }
        // An entry that does not repeat is not kept, which is what stops it from being shown
        // again.
        if (repeat > 0) {
            // One showing for every period that passed while the app was closed is one too many.
            // The file's times can be anything: a next time past the clock's range ends the repeat.
            uint64_t periods = (uint64_t(now) - uint64_t(fire)) / uint64_t(repeat) + 1;
            // With fire 1000, repeat 300 and now 1950, three whole periods have passed, so
            // `periods` is 4 and the next time 2200, the first one after now. The subtraction is
            // done unsigned because a far negative fire time would overflow a signed one; fire is
            // not after now at this point, so the result is exact.
            int64_t step = 0, next = 0;
            if (periods > uint64_t(INT64_MAX) || __builtin_mul_overflow(int64_t(periods), repeat, &step) ||
                __builtin_add_overflow(fire, step, &next))
                continue;
            // Just the time changes; title, body and the rest stay for the next showing.
            n.Set("fireMs", next);
            kept.push_back(std::move(n));
        }
    }
    if (folded > 0) {
        DesktopDevice::ShowNotification(
            "Corvane", Format("{0} more {1} came due", folded, folded == 1 ? "reminder" : "reminders"));
        ++shown;
    }
    if (changed) {
        // The old list has to be replaced, not edited: its surviving entries were moved out into
        // `kept`.
        schedule.Set("scheduled", JsonValue(std::move(kept)));
        StoreSchedule(schedule);
    }
    return shown;
}

// A dropped file passes the same checks as one from the dialog, and is ignored when no pick is
// open.
void DesktopPlugins::OnFileDropped(const std::string& path) { TakePickedImage(path); }

// True only when this call ended a pick. Picks with a dialog have a negative deadline and are left
// alone. A wait begun at second 50 ends on the first frame at or after 170.
bool DesktopPlugins::EndStalePick() {
    PickerState& picker = Picker();
    if (!picker.waiting || picker.dropDeadline < 0 || Clock::current().RealtimeSeconds() < picker.dropDeadline)
        return false;
    AnswerPicker("OnImagePickerFailed", "No photo was dropped on the window");
    return true;
}

Multicast<void(bool)>& DesktopPlugins::onAwaitingDrop() { return AwaitingDrop(); }

// The app gets the same "cancelled" failure as from a closed dialog. A desktop dialog still on
// screen is not closed; its later choice finds no open pick and is dropped.
void DesktopPlugins::CancelPick() {
    if (Picker().waiting) AnswerPicker("OnImagePickerFailed", "cancelled");
}

// Registers everything the app may ask for, so it has to run before the app's first Java call.
// Running it again starts over with fresh objects, while AddUnique is there to keep the frame hook
// single.
void DesktopPlugins::Install() {
    // A pick still open from before is forgotten without an answer, and the next one signs up with
    // the host that is current then.
    Picker() = PickerState();
    EngineLoop::instance().onBeforeFrame.AddUnique(Delegate<void()>(&TickNotifications));
    DesktopTextRenderer::Register();
    auto player = MakeShared<JavaClass>(std::string(JavaBridge::PLAYER_CLASS));
    player->SetStaticField("currentActivity", MakeActivity());
    JavaBridge::RegisterClass(player);

    auto build = MakeShared<JavaClass>("android.os.Build");
    build->SetStaticField("MODEL", "Desktop");
    build->SetStaticField("BRAND", "Linux");
    build->SetStaticField("DEVICE", "desktop");
    build->SetStaticField("MANUFACTURER", "Corvane");
    JavaBridge::RegisterClass(build);

    auto version = MakeShared<JavaClass>("android.os.Build$VERSION");
    version->SetStaticField("SDK_INT", int32_t(DesktopDevice::SDK_LEVEL));
    version->SetStaticField("RELEASE", DesktopDevice::OS_RELEASE);
    JavaBridge::RegisterClass(version);

    auto intent = MakeShared<JavaClass>("android.content.Intent");
    // The same strings that StartActivity compares with; an intent built from these constants is
    // one it recognises.
    intent->SetStaticField("ACTION_VIEW", "android.intent.action.VIEW");
    intent->SetStaticField("ACTION_SENDTO", "android.intent.action.SENDTO");
    intent->SetStaticField("EXTRA_EMAIL", "android.intent.extra.EMAIL");
    intent->SetStaticField("EXTRA_SUBJECT", "android.intent.extra.SUBJECT");
    intent->SetStaticField("EXTRA_TEXT", "android.intent.extra.TEXT");
    // The action and the link are both optional, so the sizes are tested here instead of using
    // Arg, which would throw for a missing one.
    intent->DefineConstructor([](const JavaArgs& a) {
        auto state = std::make_shared<IntentState>();
        if (!a.empty()) state->action = a[0].AsString();
        if (a.size() > 1) state->data = UriText(a[1]);
        return MakeIntent(state);
    });
    // A chooser over one mail or web intent: the desktop's opener is the one choice.
    intent->DefineStatic("createChooser", [](const JavaArgs& a) { return Arg(a, 0); });
    JavaBridge::RegisterClass(intent);

    auto uri = MakeShared<JavaClass>("android.net.Uri");
    uri->DefineStatic("parse", [](const JavaArgs& a) { return JavaValue(MakeUri(Arg(a, 0).AsString())); });
    JavaBridge::RegisterClass(uri);

    auto environment = MakeShared<JavaClass>("android.os.Environment");
    environment->DefineStatic("isExternalStorageRemovable", [](const JavaArgs&) { return JavaValue(false); });
    environment->DefineStatic("isExternalStorageEmulated", [](const JavaArgs&) { return JavaValue(false); });
    JavaBridge::RegisterClass(environment);

    auto secure = MakeShared<JavaClass>("android.provider.Settings$Secure");
    // The app passes this field's value on to getString below, so the two texts must stay equal.
    secure->SetStaticField("ANDROID_ID", "android_id");
    secure->DefineStatic("getString", [](const JavaArgs& a) {
        // The first argument, the content resolver, is not looked at. Any setting but this one
        // reads as null.
        return Arg(a, 1).AsString() == "android_id" ? JavaValue(AndroidId()) : JavaValue();
    });
    JavaBridge::RegisterClass(secure);

    auto locale = MakeShared<JavaClass>("java.util.Locale");
    locale->DefineStatic("getDefault", [](const JavaArgs&) {
        auto l = MakeShared<JavaObject>("java.util.Locale");
        l->Define("getLanguage", [](const JavaArgs&) { return JavaValue(DesktopDevice::LanguageCode()); });
        l->Define("getCountry", [](const JavaArgs&) { return JavaValue(DesktopDevice::CountryCode()); });
        return JavaValue(l);
    });
    JavaBridge::RegisterClass(locale);

    auto utils = MakeShared<JavaClass>(std::string(UTILS_CLASS));
    // Shared by the methods below whose answer never depends on their arguments.
    auto yes = [](const JavaArgs&) { return JavaValue(true); };
    auto no = [](const JavaArgs&) { return JavaValue(false); };
    auto none = [](const JavaArgs&) { return JavaValue(); };
    // This and the next answer belong together: a permission that is held need not be asked for.
    utils->DefineStatic("HasPermission", yes);
    utils->DefineStatic("ShouldAskForPermission", no);
    utils->DefineStatic("GetWindowInsets", [](const JavaArgs&) { return JavaValue("0,0,0,0"); });
    // A desktop has no settings pages of the app to open.
    utils->DefineStatic("OpenAppSettingsPage", none);
    utils->DefineStatic("OpenAppNotificationsPage", none);
    utils->DefineStatic("OpenDeveloperOptionsScreen", none);
    utils->DefineStatic("IsSoftNavigationBar", no);
    utils->DefineStatic("IsDontKeepActivitiesOn", no);
    utils->DefineStatic("isDeviceGo", no);
    utils->DefineStatic("IsRunningOnChromeOS", no);
    utils->DefineStatic("GetUserAgentString",
                        [](const JavaArgs&) { return JavaValue("Mozilla/5.0 (Linux; Android 14; Desktop) Corvane"); });
    utils->DefineStatic("GetUserCountryCode", [](const JavaArgs&) { return JavaValue(DesktopDevice::CountryCode()); });
    utils->DefineStatic("GetSharedPreferences",
                        [](const JavaArgs& a) { return JavaValue(MakeSharedPreferences(Arg(a, 0).AsString())); });
    utils->DefineStatic("GetSharedPreferencesStringSanitized", [](const JavaArgs& a) {
        // The arguments are the table and the key. The text is returned as Base64, and a missing
        // value or one that is not a string gives null, not an empty text.
        JsonValue v = LoadSharedPrefs()[Arg(a, 0).AsString()][Arg(a, 1).AsString()];
        return v.isString() ? JavaValue(Base64::Encode(v.StringView())) : JavaValue();
    });
    utils->DefineStatic("ClearSharedPreferences", [](const JavaArgs& a) {
        JsonValue all = LoadSharedPrefs();
        // The file is rewritten only if the table was there to remove.
        if (all.Remove(Arg(a, 0).AsString())) StoreSharedPrefs(all);
        return JavaValue();
    });
    utils->DefineStatic("ClearDefaultSharedPreferences", [](const JavaArgs&) {
        JsonValue all = LoadSharedPrefs();
        if (all.Remove("")) StoreSharedPrefs(all);
        return JavaValue();
    });
    utils->DefineStatic("SetDefaultSharedPreferencesString", [](const JavaArgs& a) {
        JsonValue all = LoadSharedPrefs();
        // A reference into `all`, so that the change below is part of what is stored. On the first
        // write the table does not exist yet and is made here; one that is not an object is
        // replaced.
        JsonValue& table = all[""];
        if (!table.isObject()) table = JsonValue::MakeObject();
        table.Set(Arg(a, 0).AsString(), Arg(a, 1).AsString());
        StoreSharedPrefs(all);
        return JavaValue();
    });
    // Ends the process on purpose. The return type is spelled out because the body never returns a
    // value to deduce it from.
    utils->DefineStatic("DebugCrashApp", [](const JavaArgs&) -> JavaValue { std::abort(); });
    JavaBridge::RegisterClass(utils);

    auto database = MakeShared<JavaClass>(std::string(DATABASE_CLASS));
    // No earlier edition left databases on a desktop.
    database->DefineStatic("GetDatabaseQueryData", [](const JavaArgs&) { return JavaValue(""); });
    database->DefineStatic("DeleteDatabase", none);
    JavaBridge::RegisterClass(database);

    // A desktop game is never killed for lingering in the background.
    auto killer = MakeShared<JavaClass>(std::string(PROCESS_KILLER_CLASS));
    // The app can create one, but it has no methods, so nothing is ever scheduled by it.
    killer->DefineConstructor(
        [](const JavaArgs&) { return MakeShared<JavaObject>(std::string(PROCESS_KILLER_CLASS)); });
    JavaBridge::RegisterClass(killer);

    DesktopAdControl::Install();

    auto adParams = MakeShared<JavaClass>(std::string(AD_PARAMS_CLASS));
    adParams->DefineConstructor(&MakeAdParams);
    JavaBridge::RegisterClass(adParams);

    auto notifications = MakeShared<JavaClass>(std::string(NOTIFICATIONS_CLASS));
    // Made once, here, and held by the function, so each call to `instance` gives the app the same
    // object.
    notifications->DefineStatic("instance",
                                [service = MakeNotificationService()](const JavaArgs&) { return JavaValue(service); });
    JavaBridge::RegisterClass(notifications);

    auto picker = MakeShared<JavaClass>(std::string(IMAGE_PICKER_CLASS));
    // Gives nothing back to the app; success or failure arrives later as a message.
    picker->DefineStatic("Show", [](const JavaArgs& a) {
        ShowImagePicker(a);
        return JavaValue();
    });
    JavaBridge::RegisterClass(picker);

    auto nickname = MakeShared<JavaClass>(std::string(NICKNAME_DIALOG_CLASS));
    // Returns nothing either: the entered name or the cancel follows as a message.
    nickname->DefineStatic("Show", [](const JavaArgs& a) {
        ShowNicknameDialog(a);
        return JavaValue();
    });
    JavaBridge::RegisterClass(nickname);
}
