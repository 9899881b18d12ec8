#pragma once
#include <string>

#include "engine/base/Shared.h"
#include "engine/scene/DataAsset.h"

class Template;

/// One sponsor's prompt: its id, the names analytics hears, the view to show and where its
/// call to action leads (none when empty).
struct KivoSponsorshipPromptConfig {
    CORVANE_STRUCT(KivoSponsorshipPromptConfig)
  public:
    std::string ID;
    std::string sponsorshipName;
    std::string CTAButtonName;
    /// Reserved for a close button at the top; the shipped view has only the bottom one.
    std::string topCloseButtonName;
    std::string bottomCloseButtonName;
    /// A template whose root holds a KivoSponsorshipPromptController.
    Shared<Template> _promptPrefab;
    std::string CTAButtonURL;

    const Shared<Template>& promptPrefab() const { return _promptPrefab; }
    const std::string& ctaButtonURL() const { return CTAButtonURL; }
};

class KivoSponsorshipPromptConfigSO : public DataAsset {
    CORVANE_OBJECT(KivoSponsorshipPromptConfigSO, DataAsset)
  public:
    KivoSponsorshipPromptConfig promptConfig;
};
