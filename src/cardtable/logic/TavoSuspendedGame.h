#pragma once
#include <string_view>

#include "core/app/KivoISaveable.h"
#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/Shared.h"

/// Keeps one interrupted game aside in its own key-value store until it is resumed or deleted.
/// The game's variables are written and read by the game's own data object.
class TavoSuspendedGame : public KivoISaveable {
  public:
    /// The game's data of a suspended game: it writes and reads its own variables.
    class TavoISuspendedGameData {
      public:
        virtual ~TavoISuspendedGameData() = default;
        virtual void SaveSuspendedGameVariables(KivoIStorageWriter& writer) = 0;
        virtual void RetrieveSuspendedGameVariables(KivoIStorageReader& reader) = 0;
        /// A new, default object of the same class (to look at a held game without resuming it).
        virtual Shared<TavoISuspendedGameData> NewInstance() const = 0;
    };

    static constexpr std::string_view HAS_SUSPENDED_GAME_KEY = "HasSuspendedGame";

    bool usingLeaguesSuspensionKeys = true;
    bool hasSuspendedGame = false;
    KivoDictionaryStorage suspendedGamesDictionaryStorage;

    ~TavoSuspendedGame() override = default;

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    /// The derived store's own game-data object, the same one on every call.
    virtual Shared<TavoISuspendedGameData> GetSuspendedGameData() = 0;
    /// The newly suspended game's data, which the derived store keeps as its game-data object.
    virtual void UpdateSuspendedGameData(Shared<TavoISuspendedGameData> data) = 0;

    bool HasSuspendedGameSaved() const { return hasSuspendedGame; }
    /// Replaces whatever was held.
    void SuspendCurrentGame(const Shared<TavoISuspendedGameData>& data);
    /// The held game, once; then none.
    Shared<TavoISuspendedGameData> ResumeCurrentGame();
    /// A copy of the held game that leaves it held; none when nothing is held.
    Shared<TavoISuspendedGameData> GetSuspendedGameDataInstanceWithLoadedData();
    void DeleteData();
};
