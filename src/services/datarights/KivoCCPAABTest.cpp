/*
 * Holds one process-wide bucket choice, made by the first Init and read by the other methods;
 * since the default is no bucket, IsInBucketA answers false.
 */
#include "services/datarights/KivoCCPAABTest.h"

#include "engine/base/StaticReset.h"

namespace {

struct TestState {
    bool initialized = false;
    std::optional<std::string> bucket;
};

TestState& State() {
    static TestState state;
    return state;
}

const StaticReset::Registration resetTest([] { State() = TestState(); });

}  // namespace

void KivoCCPAABTest::Init(bool isFreshInstall, bool isInEU) {
    // Later calls change nothing, whatever their arguments, until StaticReset restores a new
    // state.
    if (State().initialized) return;
    State().initialized = true;
    InitializeBucket(isFreshInstall, isInEU);
}

void KivoCCPAABTest::InitializeBucket(bool, bool) {
    // Both arguments are ignored; only the constant decides.
    State().bucket = DEFAULT_BUCKET_ID ? std::optional<std::string>(*DEFAULT_BUCKET_ID) : std::nullopt;
}

std::optional<std::string> KivoCCPAABTest::GetBucket() { return State().bucket; }

bool KivoCCPAABTest::IsInBucketA() { return State().bucket && *State().bucket == BUCKET_A_ID; }

std::optional<std::string> KivoCCPAABTest::GetBucketIDByIndex(int) { return std::nullopt; }

bool KivoCCPAABTest::initialized() { return State().initialized; }
