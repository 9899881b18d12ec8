#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/KivoISaveable.h"
#include "core/prompts/KivoINickname.h"

/// A platform nickname kept in the save file, registered through its own service client.
class KivoNicknameCustom : public KivoINickname, public KivoISaveable {
  public:
    KivoNicknameCustom();
    explicit KivoNicknameCustom(std::unique_ptr<KivoINicknameServer> server);
    ~KivoNicknameCustom() override;

    /// None until a name is registered; a save then writes no "Nickname" at all.
    std::optional<std::string> _nickname;
    std::string uuid;
    std::unique_ptr<KivoINicknameServer> _nicknameServer;

    KivoINicknameServer* nicknameServer() override { return _nicknameServer.get(); }
    std::string nickname() const override { return _nickname.value_or(std::string()); }
    void AttemptNicknameUpdate(const std::string& name, const KivoPlatformStrings* baseUrlStrings,
                               const KivoPlatformStrings* commandStrings) override;
    void SetUpdatedNickname(const std::string& name) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    virtual void Dispose();
    virtual void DetermineNicknameUUID();
};

class KivoNicknameAndroid : public KivoNicknameCustom {
  public:
    using KivoNicknameCustom::KivoNicknameCustom;
};

/// Takes over a name from the other platform's game service once; nothing creates it here.
class KivoNicknameGameCenterMigration : public KivoNicknameCustom {
  public:
    using KivoNicknameCustom::KivoNicknameCustom;
    std::string lastKnownGameCenterNickname;
    bool hasMigratedNickname = false;

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    void MigrateGameCenterNickname();
};

/// The game manager's nickname: forwards to the platform object, with "." for no name.
class KivoNickname {
  public:
    static constexpr std::string_view ANONYMOUS_NICKNAME = ".";

    explicit KivoNickname(std::unique_ptr<KivoINickname> nickname);
    virtual ~KivoNickname();

    std::unique_ptr<KivoINickname> _nickname;

    virtual KivoINicknameServer* nicknameServer();
    virtual std::string nickname() const;
    virtual void AttemptNicknameUpdate(const std::string& name, const KivoPlatformStrings* baseUrlStrings,
                                       const KivoPlatformStrings* commandStrings);
    virtual void SetUpdatedNickname(const std::string& name);
    virtual void SaveMyData(KivoIStorageWriter& writer);
    virtual void LoadMyData(KivoIStorageReader& reader);
    virtual void Dispose();

    /// The custom object's id; none for another kind of object.
    std::optional<std::string> nicknameUuid() const;
    bool HasValidNickname() const { return HasValidNickname(nickname()); }
    static bool HasValidNickname(std::string_view name) { return !name.empty() && name != ANONYMOUS_NICKNAME; }
};
