#include "cardtable/ui/TavoUserSettings.h"

#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "social/profile/TavoPlayerProfileManager.h"

bool TavoUserSettings::IsProfileScreenViewable() const {
    return TavoPlayerProfileManager::Static_IsPlayerProfileScreenViewable();
}

void TavoUserSettings::SaveMyData(KivoIStorageWriter& writer) {
    KivoUserSettings::SaveMyData(writer);
    writer.SetBool(USING_MODERN_STYLE_ASSETS_KEY, usingModernStyleAssets);
    if (IsProfileScreenViewable()) writer.SetBool(PROFILE_HEADER_COLLAPSED_KEY, profileHeaderCollapsed);
}

void TavoUserSettings::LoadMyData(KivoIStorageReader& reader) {
    KivoUserSettings::LoadMyData(reader);
    // Players who update from a version without the key keep the older style they know.
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    bool existingUser = gm && gm->isExistingUser;
    usingModernStyleAssets = reader.GetBool(USING_MODERN_STYLE_ASSETS_KEY, !existingUser);
    // The settings load before the remote values that make the profile screen viewable, so the
    // switch cannot be asked here: the key exists only if it was viewable at the last save.
    profileHeaderCollapsed = reader.GetBool(PROFILE_HEADER_COLLAPSED_KEY, false);
}
