#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Json.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Shared.h"

class AdControl;
struct AdEventArgs;
class JavaObject;

/// Where the ad parameters come from: named tuning values that arrive some time after start and
/// then hold for the run. Getters answer their default (or what is already there) before that.
class KivoAdParamsProvider : public Lifetime {
  public:
    using OnAdParamsReadyCB = Delegate<void()>;
    /// An array parameter; none where a provider has no such value.
    using StringArray = std::optional<std::vector<std::string>>;

    /// The wire form of an array parameter: {"arraydata":["a","b"]}.
    struct AdParamsArrayWrapper {
        std::vector<std::string> arraydata;
    };

    ~KivoAdParamsProvider() override = default;

    virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
    virtual int32_t GetInt(const std::string& key, int32_t defaultValue) = 0;
    virtual bool GetBool(const std::string& key, bool defaultValue) = 0;
    virtual StringArray GetArray(const std::string& key) = 0;
    /// Before arrival the callback waits (once, however often it is given); after, it runs now.
    virtual void SetOnAdParamsReadyCB(OnAdParamsReadyCB cb);
    /// The values are here: every waiting callback runs, and stays for a later report.
    virtual void OnAdParamsReady();

    std::string GetString(const std::string& key) { return GetString(key, std::string()); }
    int32_t GetInt(const std::string& key) { return GetInt(key, 0); }
    bool GetBool(const std::string& key) { return GetBool(key, false); }

    bool adParamsReceived() const { return adParamsReceived_; }

    /// Empty for empty or unreadable text (the latter logged).
    static std::vector<std::string> AdParamArrayWrapperStringToArray(const std::string& text);

    Multicast<void()> onAdParamsReady;

  private:
    bool adParamsReceived_ = false;
};

/// Reads the ad library; the parameters of this app.
class KivoAC2AdParams final : public KivoAdParamsProvider {
  public:
    explicit KivoAC2AdParams(Shared<AdControl> controller);
    ~KivoAC2AdParams() override;

    std::string GetString(const std::string& key, const std::string& defaultValue) override;
    int32_t GetInt(const std::string& key, int32_t defaultValue) override;
    bool GetBool(const std::string& key, bool defaultValue) override;
    StringArray GetArray(const std::string& key) override;

    Shared<AdControl> adController;

  private:
    void HandleAdParamsReady(AdControl* sender, const AdEventArgs& args);
};

/// Reads the framework's light native plug-in, for a start without the ad library.
class KivoAndroidAdParamsLite final : public KivoAdParamsProvider {
  public:
    static constexpr const char* ANDROID_CLASS = "com.quenby.kivonativeandroidutils.KivoAdParamsLite";
    static constexpr const char* CALLBACK_INTERFACE = "com.quenby.kivonativeandroidutils.KivoAdParamsLiteCallback";

    /// The proxy the plug-in calls when its values are ready, from a thread of its own; the
    /// callback runs once, on the main thread.
    class KivoAdParamsLiteCallback : public Lifetime {
      public:
        explicit KivoAdParamsLiteCallback(OnAdParamsReadyCB callback);
        void OnAdParamsReady();
        void CallAdParamReadyCB();
        OnAdParamsReadyCB cb;
        Shared<JavaObject> proxy;
    };

    explicit KivoAndroidAdParamsLite(const std::string& paramsName);

    std::string GetString(const std::string& key, const std::string& defaultValue) override;
    int32_t GetInt(const std::string& key, int32_t defaultValue) override;
    bool GetBool(const std::string& key, bool defaultValue) override;
    StringArray GetArray(const std::string& key) override;

    Shared<JavaObject> androidLiteParams;
    Shared<KivoAdParamsLiteCallback> argNativeCB;
};

/// Reads a JSON file shipped with the app ("BuiltInAdparams/NAME": {"Params": {...}}). It
/// reports ready at the end of the frame it was made in, with no values when the file is
/// missing or malformed.
class KivoBuiltInAdParams final : public KivoAdParamsProvider {
  public:
    static constexpr const char* RESOURCE_PATH_FORMAT = "BuiltInAdparams/{0}";

    explicit KivoBuiltInAdParams(const std::string& fileName);

    std::string GetString(const std::string& key, const std::string& defaultValue) override;
    int32_t GetInt(const std::string& key, int32_t defaultValue) override;
    bool GetBool(const std::string& key, bool defaultValue) override;
    StringArray GetArray(const std::string& key) override;

    /// Loads the file now; the ready report is the caller's.
    void Load(const std::string& path);

    JsonValue parameters = JsonValue::MakeObject();
};

/// Answers every default and is ready at once.
class KivoDummyAdParams final : public KivoAdParamsProvider {
  public:
    std::string GetString(const std::string&, const std::string& defaultValue) override { return defaultValue; }
    int32_t GetInt(const std::string&, int32_t defaultValue) override { return defaultValue; }
    bool GetBool(const std::string&, bool defaultValue) override { return defaultValue; }
    StringArray GetArray(const std::string&) override { return std::nullopt; }
    void SetOnAdParamsReadyCB(OnAdParamsReadyCB cb) override;
};
