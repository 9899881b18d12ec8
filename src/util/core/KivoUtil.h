#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/env/KivoPlatformStrings.h"
#include "engine/base/DateTime.h"
#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Exception.h"
#include "engine/base/Format.h"
#include "engine/base/Json.h"
#include "engine/base/Math.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Node.h"
#include "util/containers/KivoIntTuple.h"

class Camera;
class Image;
class KivoCard;
class JavaObject;
class Mesh;
class MeshRenderer;
class Node;
class RectTransform;
class Texture;
class Transform;
class XmlDocument;
struct Culture;

/// The framework's shared operations: digests and request signatures, value-list texts, dates,
/// card numbers, the device seen through the Java bridge, the screen, quads and strokes. No
/// instance; facts that cannot change during a run are cached class-wide (and reset between runs).
class KivoUtil {
  public:
    KivoUtil() = delete;

    // ---- digests, request signature, URLs ----

    /// A signed request's parameter value: missing, a text, an integer or a boolean.
    using RequestValue = std::variant<std::monostate, std::string, int64_t, bool>;
    using RequestParameters = OrderedMap<std::string, RequestValue>;

    static constexpr std::string_view URL_PARAM_REGEX_FORMAT = "[?&]{0}=([^&#]*)(?:&|\\/?$)";

    /// 32 lower-case hex digits of the MD5 of the text, every character above 127 taken as "?".
    /// Empty after an error (logged).
    static std::string CalcMD5(std::string_view text);
    /// The MD5 of a file's bytes; empty for an empty path, a missing file or a read failure.
    static std::string CalcMD5FromFile(const std::string& path);
    /// Keys sorted, values URL-encoded: "k=v&k=v" or the values alone, then the salt; its MD5.
    static std::string CalcServerSignatureFromDictionary(const RequestParameters& parameters, bool includeEncodedValues,
                                                         std::string_view salt);
    /// The raw (not decoded) value of a query parameter; none when absent. The name is a pattern.
    static std::optional<std::string> GetUrlParamByName(std::string_view name, std::string_view url);
    /// Data-string escaping in pieces of 2000 characters.
    static std::string EscapeLongDataString(std::string_view text);
    /// Form escaping with spaces as "%20", for mail links.
    static std::string EscapeStringForEmail(std::string_view text);
    /// Replaces the app, language, region, OS, device-id and model placeholders in place.
    static void ReplaceStringBuilderDataParameters(std::string& builder);

    // ---- value lists, JSON, XML, Base64 ----

    static constexpr char STRING_DATA_SEPARATOR_CHAR_LEVEL1 = '\x1F';
    static constexpr char STRING_DATA_SEPARATOR_CHAR_LEVEL2 = '\x1E';
    static constexpr char STRING_DATA_SEPARATOR_CHAR_LEVEL3 = '\x1D';
    static constexpr char STRING_DATA_SEPARATOR_CHAR_LEVEL4 = '\x1C';
    static constexpr std::string_view STRING_DATA_SPLIT_LEVEL1 = "\x1F";
    static constexpr std::string_view STRING_DATA_SPLIT_LEVEL2 = "\x1E";
    static constexpr std::string_view STRING_DATA_SPLIT_LEVEL3 = "\x1D";
    static constexpr std::string_view STRING_DATA_SPLIT_LEVEL4 = "\x1C";
    static constexpr char SEPARATOR_CHAR = '\x02';
    static constexpr char TRUE_CHAR = 't';
    static constexpr char FALSE_CHAR = 'f';

    /// "1 22 -3 ": each value followed by a space.
    static std::string SerializeIntArrayToString(const std::vector<int32_t>& values);
    /// Pieces that are no integer read as 0.
    static std::vector<int32_t> DeserializeStringToIntArray(std::string_view text);
    /// "101".
    static std::string SerializeBoolArrayToString(const std::vector<bool>& values);
    static std::vector<bool> DeserializeStringToBoolArray(std::string_view text);
    /// Each text followed by the separator; empty texts do not survive the way back.
    static std::string SerializeStringArrayToSingleString(const std::vector<std::string>& texts, char separator);
    static std::vector<std::string> DeserializeStringToStringArray(std::string_view text, char separator);
    /// Rows of `expectedArraySize` integers; empty unless the pieces fill whole rows.
    static std::vector<std::vector<int32_t>> ParseListOfIntArraysFromString(std::string_view text,
                                                                            int expectedArraySize, char delimiter);
    static std::vector<int64_t> ParseListOfLongsFromString(std::string_view text, char delimiter);
    static OrderedMap<std::string, JsonValue> ConvertDictFromStringToObject(
        const OrderedMap<std::string, std::string>* dictionary);

    /// Typed getters over one parsed JSON object, shared with the reader's tree (no copy).
    class JSonObjectDictionary {
      public:
        JSonObjectDictionary() = default;
        /// `object` lies inside `root` (or is null: a wrapper that holds no dictionary).
        JSonObjectDictionary(Shared<const JsonValue> root, const JsonValue* object)
            : root_(std::move(root)), objectDictionary(object) {}

        std::vector<std::string> GetKeys() const;
        std::vector<JsonValue> GetValues() const;

        /// T is int64_t, double, bool, std::string, JsonValue (any value), JsonValue::Array or
        /// JSonObjectDictionary. Errors are plain Exceptions with the lookup's message.
        template <class T>
        T TryGetValue(std::string_view key, bool throwException, T defaultValue = T{}) const;
        template <class T>
        std::vector<T> TryGetList(std::string_view key, bool throwException,
                                  std::optional<std::vector<T>> defaultList = std::nullopt) const;

        int32_t TryGetInt(std::string_view key, bool throwException, int32_t defaultValue = 0) const;
        bool TryGetBool(std::string_view key, bool throwException, bool defaultValue = false) const;
        std::string TryGetString(std::string_view key, bool throwException, std::string defaultValue = {}) const;
        JsonValue TryGetObject(std::string_view key, bool throwException, JsonValue defaultValue = {}) const;
        JSonObjectDictionary TryGetObjectDictionary(std::string_view key, bool throwException) const;
        DateTime TryGetDate(std::string_view key, bool throwException, DateTime defaultValue = {}) const;
        std::vector<int32_t> TryGetListOfInt(std::string_view key, bool throwException,
                                             std::optional<std::vector<int32_t>> defaultList = std::nullopt) const;
        std::vector<JSonObjectDictionary> TryGetListOfDictionary(std::string_view key, bool throwException) const;

        bool hasDictionary() const { return objectDictionary != nullptr; }

      private:
        template <class T>
        static bool Is(const JsonValue& v);
        template <class T>
        T As(const JsonValue& v) const;
        template <class T>
        static std::string_view TypeName();
        static std::string_view TypeNameOf(const JsonValue& v);
        /// The member, or null after the key checks (which throw or answer null).
        const JsonValue* Lookup(std::string_view key, bool throwException) const;
        [[noreturn]] static void Fail(std::string message);

        Shared<const JsonValue> root_;

      public:
        /// The object, as the reader gave it; null for a wrapper that holds none.
        const JsonValue* objectDictionary = nullptr;
    };

    /// A wrapper for a JSON object text; none for anything else or a parse error.
    static std::optional<JSonObjectDictionary> DeserializeJSonStringToDictionary(std::string_view json);
    /// Throws on a malformed document. Nothing outside the text is ever fetched.
    static XmlDocument LoadDocumentFromXmlString(std::string_view xml);
    /// Base64 of the UTF-8 bytes; none after an error (logged).
    static std::optional<std::string> EncodeStringForAndroidJava(std::optional<std::string_view> text);
    static std::optional<std::string> DecodeStringFromAndroidJava(std::optional<std::string_view> text);

    // ---- dates ----

    static constexpr int NUM_SECONDS_IN_DAY = 86400;
    static constexpr int NUM_MINUTES_IN_DAY = 1440;
    static constexpr int NUM_HOURS_IN_DAY = 24;

    static DateTime DateFromUnixTimestamp(double seconds);
    static DateTime DateFromJavaTimestamp(int64_t milliseconds);
    static DateTime DateFromTimeIntervalSinceReferenceDate(double seconds);
    /// Month, day, year; the zero date (logged unless empty) when unreadable.
    static DateTime DateFromMonthDayYearString(std::string_view text, char separator = '/');
    static std::string GetCultureAppropriateDateTimeString(const DateTime& date);
    static int GetMonthDifference(const DateTime& a, const DateTime& b);
    static DateTime GetFirstDayOfMonth(const DateTime& date);
    static DateTime GetFirstDayOfYear(const DateTime& date);
    static DateTime GetLastDayOfMonth(const DateTime& date);
    static DateTime GetLastDayOfYear(const DateTime& date);
    static DateTime FindNextDayAfterDate(const DateTime& start, DayOfWeek day);
    static DateTime FindNextDayAfterToday(DayOfWeek day);
    static DayOfWeek GetDayOfWeekBefore(DayOfWeek day);
    static int GetWeekOfYear(const DateTime& date, CalendarWeekRule rule, DayOfWeek firstDayOfWeek);
    static int GetTotalNumberOfWeeksInYear(int year, CalendarWeekRule rule, DayOfWeek firstDayOfWeek);
    static DateTime GetStartDateForWeekOfYear(int week, int year);
    /// 7 March 2024 is 20240307.
    static int ConvertDateToInt(const DateTime& date);
    /// ArgumentOutOfRangeException for a number that names no day.
    static DateTime ConvertIntToDate(int compactDate);
    static int GetNumberOfDaysFromSeconds(int seconds, bool roundToNearest);
    /// "m:ss", or "h:mm:ss" from an hour on.
    static std::string GetUserFriendlyTimeString(int seconds, const Culture* culture = nullptr);

    // ---- card numbers and random picks ----

    static constexpr int MAP_MULTI_DECK_INCREMENT = 100;

    /// Its card number; -1 for a missing or destroyed card.
    static int MapCardToNumber(const Ref<KivoCard>& card);
    /// rank + 13 * (suit - 1).
    static int MapRankSuitToNumber(int rank, int suit);
    /// Rank first, suit second.
    static KivoTuple<int, int> GetRankSuitFromMappedNumber(int number);
    static int MapRankSuitDeckToNumber(int rank, int suit, int deck);
    static KivoTuple<int, int> GetRankSuitDeckFromMappedNumber(int number, int& deck);
    /// Clubs, Diamonds, Hearts, Spades.
    static std::vector<int> GetValidCardSuits();
    static std::vector<int> GetRandomizedCardSuit();
    static int GetRandomCardSuit();
    static int GetRandomCardSuitColor();
    static int GetRandomCardSuitByColor(int suitColor);
    static int GetRandomCardRank(int lowest, int highest);
    static Color GetRandomColor(float lowest, float highest);
    /// One of the enumeration's named values, drawn evenly.
    template <NamedEnum E>
    static E GetRandomEnumValue() {
        const auto& values = EnumValues<E>();
        return values[static_cast<size_t>(Random::shared().Range(0, static_cast<int>(values.size())))];
    }

    // ---- the Java bridge: plug-ins, preferences, databases, storage ----

    enum class StatusBarStyle { Default = 0, Light = 1 };
    enum class StatusBarAnimation { None = 0, Fade = 1, Slide = 2 };

    static Shared<JavaObject> AndroidGetCurrentActivity();
    static void AndroidMoveTaskToBack();
    static void AndroidCreateProcessKiller(int seconds, bool logging);
    static bool HasAndroidPermission(std::string_view permission);
    static bool ShouldAskForAndroidPermission(std::string_view permission);
    static std::string GetAndroidWindowInsets();
    static void OpenAppSettingsPage();
    static void OpenAppNotificationsPage();
    static void OpenAndroidDeveloperOptionsScreen();
    static Shared<JavaObject> GetAndroidSharedPreferences(std::string_view name);
    /// The stored text; the default when there is none; none when it is not Base64.
    static std::optional<std::string> GetAndroidSharedPreferencesStringSanitized(std::string_view name,
                                                                                 std::string_view key,
                                                                                 std::string_view defaultValue);
    static void ClearAndroidSharedPreferences(std::string_view name);
    static void ClearAndroidDefaultSharedPreferences();
    static void SetAndroidDefaultSharedPreferencesString(std::string_view key, std::string_view value);
    /// Rows of integers, or none for an empty answer.
    static std::optional<std::vector<std::vector<int32_t>>> GetAndroidDatabaseQueryData(std::string_view database,
                                                                                        std::string_view query,
                                                                                        int expectedColumnCount);
    static void DeleteAndroidDatabase(std::string_view database);
    static std::string GetAndroidFilesDir();
    /// The folder of the save files.
    static std::string GetPersistentDataPath();
    static std::string GetAndroidExternalFilesDirectory();
    static void DebugCrashApp();
    static void DebugKillApplication();
    static void ToggleStatusBar(bool show, StatusBarStyle style, StatusBarAnimation animation);
    static void ApplyiOSDeferSystemGesturesIfNeeded() {}

    // ---- device and app facts ----

    static constexpr int NUM_MB_IN_GB = 1024;

    static std::string versionFull();
    static int AndroidGetVersionCode();
    static std::string GetAndroidID();
    static std::string GetAndroidDeviceType();
    static std::string GetAndroidDeviceModel();
    static std::string GetAndroidSDKVersion();
    static int GetAndroidSDKVersionInt();
    static std::string GetAndroidOSVersionString();
    static std::string GetDeviceOSVersion() { return GetAndroidOSVersionString(); }
    static std::string GetDeviceModel() { return GetAndroidDeviceModel(); }
    static std::string GetEngineDeviceModel();
    static std::string GetCPUArchitecture();
    static int GetDeviceRAMSize();
    static std::string GetGraphicsDeviceType();
    static bool IsAndroidGoDevice();
    static bool IsRunningOnChromeOS();
    static bool IsAndroidSoftNavigationBar();
    static bool IsDontKeepActivitiesEnabled();
    static std::string GetUserAgentString();
    static std::string GetTreasureId();
    static std::string GetDeviceId();
    static std::string GetAppleIFV() { return {}; }
    static RuntimePlatform GetCompiledPlatform();
    static bool IsCloudStorageAvailable() { return false; }
    static std::optional<std::string> GetSigningType() { return std::nullopt; }
    static bool IsEnterpriseBuild() { return GetSigningType() == "enterprise"; }

    // ---- country, locale, connectivity ----

    static constexpr std::string_view EU_COUNTRIES =
        "AT,BE,BG,HR,CY,CZ,DK,EE,FI,FR,DE,GR,HU,IE,IT,LV,LT,LU,MT,NL,PL,PT,RO,SK,SI,ES,SE,GB,IC,GF,PF,GP,MF,MQ,RE,"
        "YT,NC,WF,PM,BL,FO,GL,AX,BQ,AW,SX,CW,IM,JE,GG,AI,BM,IO,VG,KY,FK,GI,MS,PN,SH,GS,TC,IS,LI,NO,AC,TA,SJ,BV,CH,BR";

    static std::string GetCountryCode(bool argUseLocaleOnly);
    static std::string GetLocaleLanguageCode();
    static bool IsInternetAvailable();
    static bool IsCountryInEU(bool argUseLocaleOnly, bool argDefaultReturn);
    static bool IsCountryUS(bool argUseLocaleOnly, bool argDefaultReturn);
    static bool IsCountryJapan();

    // ---- other apps, store pages, attribution, support ----

    static bool ApplicationInstalled(std::string_view packageId);
    static bool IsAppInstalled(std::string_view packageId, std::string_view urlScheme);
    static bool LaunchAndroidAppFromBundleId(std::string_view packageId);
    static std::string GetAppStoreLaunchUrlFormatString();
    static void OpenStoreProductPage(int64_t productId, std::string_view adNetworkParameters);
    static void TriggerAttributionLink(std::string_view link);
    static void OpenEmail(std::string_view address, std::string_view subject, std::string_view body);
    static std::string GetGeneralCustomerSupportInfo();
    static std::string GetGeneralCustomerSupportEmailInfo();

    // ---- screen metrics and safe area ----

    static float GetScreenDPI();
    static float GetOverrideScreenDPI();
    static float GetScreenVectorLengthInches(float x, float y);
    static float GetScreenDiagonal();
    static float GetScreenAspectRatio();
    static bool IsDeviceTablet();
    static Rect GetSafeAreaRect();
    static Rect GetSafeAreaInWorldSpace();
    static Rect GetSafeAreaInUISpace();
    static void UpdateFullscreenRectTransformToSafeAreaSize(RectTransform& rectTransform);
    static bool DeviceHasSafeArea();
    static Vector2 GetDisplayedSize(const Image& image);
    static float CalculateCameraVerticalFieldOfView(float distance, float planeHeight);
    static float CalculateCameraDistance(float verticalFieldOfView, float planeHeight);

    // ---- quads, rects, numbers ----

    static const Vector3 QUAD_VERTICES[4];
    static const uint32_t QUAD_TRIANGLES[6];
    static const Vector3 QUAD_NORMALS[4];
    static constexpr Rect DEFAULT_UV_RECT{0, 0, 1, 1};

    static Shared<Mesh> CreateSimpleQuadMesh(float width, float height);
    static void CreateSimpleQuadMesh(Mesh& mesh, float width, float height, const Rect& uvRect);
    static void SetQuadMeshSize(Mesh& mesh, float width, float height);
    /// Channel 0, 2, 3 or 4; any other is logged and sets nothing.
    static void SetQuadMeshUVs(Mesh& mesh, const Rect& uvRect, int uvIndex);
    static void SetMeshVertexColors(Mesh& mesh, const Color& color);
    static void SetVertexColor(Mesh& mesh, const Color& color) { SetMeshVertexColors(mesh, color); }
    static Shared<Mesh> DuplicateMesh(const Mesh& mesh);
    static void SetSimpleMeshRendererSettings(MeshRenderer& renderer);

    static void ExpandRectToContainRect(Rect& a, const Rect& b);
    static Rect CreateRectWithSizeAndCenter(Vector2 size, Vector2 center);
    static Rect CreateRectWithSizeAndCenter(float width, float height, float centerX, float centerY);
    static float DistPointRect(Vector2 point, const Rect& rect);
    static bool IsPointInsideRect(Vector3 point, float minX, float maxX, float minY, float maxY);

    static bool Approximately(float a, float b, float epsilon);
    static bool Approximately(Vector3 a, Vector3 b, float epsilon);
    static Vector3 Abs(Vector3 v);
    static float TranslateRange(float value, float fromMin, float fromMax, float toMin, float toMax);
    static float InverseLerpUnclamped(float a, float b, float value);
    static float MapValueUnclamped(float x, float inA, float inB, float outA, float outB);
    static float MapValueClamped(float x, float inA, float inB, float outA, float outB);

    // ---- strokes ----

    static Vector3 FindMidpointOfPoints(const std::vector<Vector3>& points);
    static float GetTotalLengthOfAllLineSegments(const std::vector<Vector3>& stroke);
    static Ray GetRayAtDistanceAlongLineSegments(const std::vector<Vector3>& stroke, float distance);
    static std::vector<Vector3> FindShapeVertices(const std::vector<Vector3>& stroke,
                                                  float minAngleDegreesToBeConsideredVertex,
                                                  int numLineSegmentsToDivideInto, float findVertexWindowSizeRatio);
    static int FindBottomLeftMostVertexIndex(const std::vector<Vector3>& points, Vector3 midpoint);
    static void ReorderListStartingWithIndex(std::vector<Vector3>& points, int index);
    static bool IsShapeA5PointedStar(const std::vector<Vector3>& points);
    static bool IsShapeAW(const std::vector<Vector3>& points);

    // ---- scene objects, images, generic helpers ----

    enum class KivoImageFormats { JPG = 0, PNG = 1, EXR = 2 };

    /// Every active object of the loaded scenes (children too, despite the name), in hierarchy order.
    static std::vector<Ref<Node>> GetAllRootSceneObjectsInScene();
    /// Each of those with its whole subtree, inactive objects included: an object below another
    /// found one comes more than once.
    static std::vector<Ref<Node>> GetAllSceneObjectsInScene();
    static std::string GetFullPath(const Transform* transform);
    /// Written in front of what the builder holds.
    static std::string& GetFullPath(const Transform* transform, std::string& builder);
    static Transform* GetRootTransform(Transform* transform);
    static void SetObjectsActive(const std::vector<Ref<Node>>& objects, bool active);
    static void SetActiveAndInactiveObjects(const std::vector<Ref<Node>>& toActivate,
                                            const std::vector<Ref<Node>>& toDeactivate, bool active);
    /// A new node under `parent` (or a scene root) with a new T; answers the component.
    template <class T>
    static T& NewSceneObjectWithComponent(std::string_view name, Node* parent);
    template <class T, class Range>
    static T GetFirstOrDefaultFromEnumerable(const Range& range) {
        for (const auto& v : range) return T(v);
        return T{};
    }
    template <class T>
    static void Swap(T& a, T& b) {
        std::swap(a, b);
    }
    static bool TakeScreenshot(const std::string& fileName, int sizeMultiplier);
    static void TakeScreenshot(Camera& camera, const std::string& fileName);
    static void SaveOutImage(const std::string& path, KivoImageFormats format, const Texture& texture,
                             const Delegate<void(bool)>& callback);
    static void MakeReadonly(Texture* texture);
    static void DebugDrawRect(const Rect&, const Color&, float, float) {}

  private:
    static Node* CreateNode(std::string_view name, Node* parent);
};

ENUM_NAMES(KivoUtil::KivoImageFormats, JPG, PNG, EXR)
ENUM_NAMES(KivoUtil::StatusBarStyle, Default, Light)
ENUM_NAMES(KivoUtil::StatusBarAnimation, None, Fade, Slide)

// ---- template bodies

template <class T>
bool KivoUtil::JSonObjectDictionary::Is(const JsonValue& v) {
    if constexpr (std::is_same_v<T, int64_t>)
        return v.type() == JsonValue::Type::Int;
    else if constexpr (std::is_same_v<T, double>)
        return v.type() == JsonValue::Type::Double;
    else if constexpr (std::is_same_v<T, bool>)
        return v.isBool();
    else if constexpr (std::is_same_v<T, std::string>)
        return v.isString();
    else if constexpr (std::is_same_v<T, JsonValue::Array>)
        return v.isArray();
    else if constexpr (std::is_same_v<T, JSonObjectDictionary>)
        return v.isObject();
    else if constexpr (std::is_same_v<T, JsonValue>)
        return !v.isNull();
    else
        static_assert(sizeof(T) == 0, "no JSON value is of this type");
}

template <class T>
T KivoUtil::JSonObjectDictionary::As(const JsonValue& v) const {
    if constexpr (std::is_same_v<T, int64_t>)
        return v.AsLong();
    else if constexpr (std::is_same_v<T, double>)
        return v.AsDouble();
    else if constexpr (std::is_same_v<T, bool>)
        return v.AsBool();
    else if constexpr (std::is_same_v<T, std::string>)
        return v.AsString();
    else if constexpr (std::is_same_v<T, JsonValue::Array>)
        return v.array();
    else if constexpr (std::is_same_v<T, JSonObjectDictionary>)
        return JSonObjectDictionary(root_, &v);
    else
        return v;
}

template <class T>
std::string_view KivoUtil::JSonObjectDictionary::TypeName() {
    if constexpr (std::is_same_v<T, int64_t>)
        return "Int64";
    else if constexpr (std::is_same_v<T, double>)
        return "Double";
    else if constexpr (std::is_same_v<T, bool>)
        return "Boolean";
    else if constexpr (std::is_same_v<T, std::string>)
        return "String";
    else if constexpr (std::is_same_v<T, JsonValue::Array>)
        return "List";
    else if constexpr (std::is_same_v<T, JSonObjectDictionary>)
        return "Dictionary";
    else
        return "Object";
}

template <class T>
T KivoUtil::JSonObjectDictionary::TryGetValue(std::string_view key, bool throwException, T defaultValue) const {
    const JsonValue* v = Lookup(key, throwException);
    if (!v) return defaultValue;
    if (Is<T>(*v)) return As<T>(*v);
    if (throwException)
        Fail(Format("Dictionary value for '{0}' is of type '{1}', not of type '{2}'", key, TypeNameOf(*v),
                    TypeName<T>()));
    return defaultValue;
}

template <class T>
std::vector<T> KivoUtil::JSonObjectDictionary::TryGetList(std::string_view key, bool throwException,
                                                          std::optional<std::vector<T>> defaultList) const {
    // Items are read in place, so that wrappers of nested objects point into the reader's tree.
    const JsonValue::Array* items = nullptr;
    std::optional<JsonValue::Array> untypedDefault;
    if (const JsonValue* v = Lookup(key, throwException)) {
        if (v->isArray()) {
            items = &v->array();
        } else if (throwException) {
            Fail(Format("Dictionary value for '{0}' is of type '{1}', not of type '{2}'", key, TypeNameOf(*v), "List"));
        }
    }
    if constexpr (std::is_same_v<T, JsonValue>) {
        if (!items && defaultList) items = &untypedDefault.emplace(*defaultList);
    }
    if (!items || items->empty()) {
        if (throwException) Fail(Format("List for '{0}' is empty or null", key));
        return defaultList.value_or(std::vector<T>{});
    }
    std::vector<T> out;
    out.reserve(items->size());
    for (const JsonValue& item : *items) {
        if (!Is<T>(item)) {
            if (throwException) Fail(Format("List for '{0}' has an item of an incorrect type", key));
            return defaultList.value_or(std::vector<T>{});
        }
        out.push_back(As<T>(item));
    }
    return out;
}

template <class T>
T& KivoUtil::NewSceneObjectWithComponent(std::string_view name, Node* parent) {
    return *CreateNode(name, parent)->template AddComponent<T>();
}
