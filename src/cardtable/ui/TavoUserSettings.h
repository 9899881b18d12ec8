#pragma once
#include "core/prompts/KivoUserSettings.h"

/// The card-game layer's settings over the framework's.
class TavoUserSettings : public KivoUserSettings {
  public:
    static constexpr const char* USING_MODERN_STYLE_ASSETS_KEY = "UsingModernStyleAssets";
    static constexpr const char* PROFILE_HEADER_COLLAPSED_KEY = "ProfileHeaderCollapsed";

    bool usingModernStyleAssets = true;
    bool profileHeaderCollapsed = false;

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

  protected:
    /// Whether the player-profile screen can be viewed; its header state is kept only then.
    virtual bool IsProfileScreenViewable() const;
};
