#pragma once
#include <string>
#include <vector>

#include "cardtable/cards/KivoResourceDefinition.h"
#include "util/audio/KivoAudioHook.h"

/// One emote of the customisation catalogue: its pictures in both art styles, whether it bursts
/// into a celebration, and the sounds it plays instead of the default table's.
class TavoEmoteDefinition : public KivoResourceDefinition {
    CORVANE_OBJECT(TavoEmoteDefinition, KivoResourceDefinition)
  public:
    std::string modernEmoteAssetBundleName;
    bool usesCelebrationEffect = false;
    std::vector<KivoAudioHook> audioHookArray;
    KivoAudioHook audioHookSingle;

    /// For definitions built in code.
    void PopulateInfo(int id, const std::string& name, int displayOrder, bool isDefault, bool isActive,
                      bool isPremiumOption, const std::string& assetBundleName, const std::string& resourceName,
                      const std::string& modernEmoteAssetBundleName);

    /// The modern bundle while the user has the modern art style, else the classic one.
    std::string GetRelativeAssetBundlePath() const override;
    std::string GetModernAssetBundlePath() const { return modernEmoteAssetBundleName; }
};
