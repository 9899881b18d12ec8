/*
 * Keeps the player's nickname and a lasting uuid, and sends wanted names to a server object. The
 * facade wraps one nickname object, forwards calls to it and puts the anonymous name in place of
 * an empty one. Requesting and storing are separate steps: AttemptNicknameUpdate sends the name
 * without storing it, and SetUpdatedNickname stores it and saves the preferences. Loading also
 * creates the uuid if none was saved, so it should come before the first request.
 */
#include "core/prompts/KivoNickname.h"

#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoNicknameCustomServer.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Guid.h"

// ---- the custom object

KivoNicknameCustom::KivoNicknameCustom() : _nicknameServer(std::make_unique<KivoNicknameCustomServer>()) {}
KivoNicknameCustom::KivoNicknameCustom(std::unique_ptr<KivoINicknameServer> server)
    : _nicknameServer(std::move(server)) {}
KivoNicknameCustom::~KivoNicknameCustom() = default;

void KivoNicknameCustom::AttemptNicknameUpdate(const std::string& name, const KivoPlatformStrings* baseUrlStrings,
                                               const KivoPlatformStrings* commandStrings) {
    // After Dispose the server is null, so a late call ends here.
    if (!KivoNickname::HasValidNickname(name) || !_nicknameServer) return;
    _nicknameServer->UpdateCreateNickname(name, uuid, baseUrlStrings, commandStrings);
}

void KivoNicknameCustom::SetUpdatedNickname(const std::string& name) {
    _nickname = name;
    if (Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance()) manager->SavePreferences();
}

void KivoNicknameCustom::SaveMyData(KivoIStorageWriter& writer) {
    if (_nickname && !_nickname->empty()) writer.SetString("Nickname", *_nickname);
    writer.SetString("Nickname_UUID", uuid);
}

void KivoNicknameCustom::LoadMyData(KivoIStorageReader& reader) {
    // An empty name, as older saves hold it, is no name either.
    _nickname.reset();
    if (std::string name = reader.GetString("Nickname", ""); !name.empty()) _nickname = std::move(name);
    uuid = reader.GetString("Nickname_UUID", "");
    DetermineNicknameUUID();
}

void KivoNicknameCustom::Dispose() {
    _nickname.reset();
    _nicknameServer.reset();
}

void KivoNicknameCustom::DetermineNicknameUUID() {
    // An existing uuid is kept, so later requests carry the same one. LoadMyData calls this after
    // reading, when an empty string means that none was saved.
    if (uuid.empty()) uuid = Guid::NewGuid().ToString();
}

// ---- the migration kind

void KivoNicknameGameCenterMigration::SaveMyData(KivoIStorageWriter& writer) {
    KivoNicknameCustom::SaveMyData(writer);
    writer.SetString("lastKnownGameCenterNickname", lastKnownGameCenterNickname);
    writer.SetBool("hasMigratedGameCenterNickname", hasMigratedNickname);
}

void KivoNicknameGameCenterMigration::LoadMyData(KivoIStorageReader& reader) {
    KivoNicknameCustom::LoadMyData(reader);
    lastKnownGameCenterNickname = reader.GetString("lastKnownGameCenterNickname", "");
    // The member's present value is the default, so for a save without this key the object's own
    // setting decides whether to migrate.
    hasMigratedNickname = reader.GetBool("hasMigratedGameCenterNickname", hasMigratedNickname);
    // With "Nova" as the last known name and the flag false, "Nova" replaces the nickname just
    // loaded. The flag becomes true without an old name as well, so the next save records the
    // migration as done.
    if (!hasMigratedNickname) {
        if (!lastKnownGameCenterNickname.empty()) SetUpdatedNickname(lastKnownGameCenterNickname);
        hasMigratedNickname = true;
    }
}

void KivoNicknameGameCenterMigration::MigrateGameCenterNickname() { SetUpdatedNickname(lastKnownGameCenterNickname); }

// ---- the facade

KivoNickname::KivoNickname(std::unique_ptr<KivoINickname> nickname) : _nickname(std::move(nickname)) {}
KivoNickname::~KivoNickname() = default;

KivoINicknameServer* KivoNickname::nicknameServer() { return _nickname ? _nickname->nicknameServer() : nullptr; }

std::string KivoNickname::nickname() const {
    std::string name = _nickname ? _nickname->nickname() : std::string();
    return name.empty() ? std::string(ANONYMOUS_NICKNAME) : name;
}

void KivoNickname::AttemptNicknameUpdate(const std::string& name, const KivoPlatformStrings* baseUrlStrings,
                                         const KivoPlatformStrings* commandStrings) {
    if (!_nickname) return;
    _nickname->AttemptNicknameUpdate(name.empty() ? std::string(ANONYMOUS_NICKNAME) : name, baseUrlStrings,
                                     commandStrings);
}

void KivoNickname::SetUpdatedNickname(const std::string& name) {
    if (_nickname) _nickname->SetUpdatedNickname(name);
}

void KivoNickname::SaveMyData(KivoIStorageWriter& writer) {
    // The nickname interface has no save methods, so the object is asked at run time whether it is
    // a KivoISaveable. One that is not, or a null pointer, gives null and is skipped.
    if (auto* saveable = dynamic_cast<KivoISaveable*>(_nickname.get())) saveable->SaveMyData(writer);
}

void KivoNickname::LoadMyData(KivoIStorageReader& reader) {
    if (auto* saveable = dynamic_cast<KivoISaveable*>(_nickname.get())) saveable->LoadMyData(reader);
}

void KivoNickname::Dispose() {
    // The object is disposed before it is released. Afterwards the facade still answers:
    // nickname() returns the anonymous name and updates do nothing.
    if (auto* custom = dynamic_cast<KivoNicknameCustom*>(_nickname.get())) custom->Dispose();
    _nickname.reset();
}

std::optional<std::string> KivoNickname::nicknameUuid() const {
    // The cast also matches the migration kind, which derives from KivoNicknameCustom; other kinds
    // give no uuid.
    if (auto* custom = dynamic_cast<const KivoNicknameCustom*>(_nickname.get())) return custom->uuid;
    return std::nullopt;
}
