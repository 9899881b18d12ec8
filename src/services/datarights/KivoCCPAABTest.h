#pragma once
#include <optional>
#include <string>

/// A test that could treat the rest of the world like California. It assigns no bucket, so
/// nobody is in it and the current consent flow is always used.
class KivoCCPAABTest {
  public:
    static constexpr const char* BUCKET_A_ID = "A";
    static constexpr const char* BUCKET_B_ID = "B";
    /// No bucket: what everyone gets.
    static constexpr std::optional<const char*> DEFAULT_BUCKET_ID = std::nullopt;

    /// Runs once per process.
    static void Init(bool isFreshInstall, bool isInEU);
    static void InitializeBucket(bool isFreshInstall, bool isInEU);
    /// None: no bucket.
    static std::optional<std::string> GetBucket();
    static bool IsInBucketA();
    static bool UseLegacyFlow() { return false; }
    static std::optional<std::string> GetBucketIDByIndex(int index);
    static bool initialized();
};
