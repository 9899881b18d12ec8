#pragma once
#include <string>

/// An A/B test that puts the user in a community-event bucket.
class KivoICommunityEventABTest {
  public:
    virtual ~KivoICommunityEventABTest() = default;
    virtual std::string GetCommunityEventBucketName() = 0;
};
