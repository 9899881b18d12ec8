#pragma once
#include <string>
#include "engine/base/EnumNames.h"

#include "core/app/KivoISaveable.h"
#include "game/rules/bots/CorvaneBotParameters.h"
#include "game/rules/cards/CorvaneCard.h"

class CorvaneBotGameState;
class CorvaneBotDefinition;

/// Kind of a bot's last card decision; the hints show an extra text only for 3 to 6.
enum class PlayType {
    None = 0,
    OnlyOneCard = 1,
    Standard = 2,
    PlayerNil = 3,
    PartnerNil = 4,
    OpponentNil = 5,
    AvoidingSandbags = 6
};
ENUM_NAMES(PlayType, None, OnlyOneCard, Standard, PlayerNil, PartnerNil, OpponentNil, AvoidingSandbags)

/// A computer player: its three decisions, its identity, its tuning values and the reasons for
/// its last card.
class CorvaneBotBase : public KivoISaveable {
  public:
    static constexpr const char* UNIQUE_ID_KEY = "UniqueID";
    static constexpr const char* BOT_PARAMS_KEY = "Params";

    int uniqueId = 0;
    CorvaneBotParameters botParams;
    PlayType currentPlayType = PlayType::None;
    std::string reasonForPlay;
    std::string extraContextForPlay;

    CorvaneBotBase() = default;
    explicit CorvaneBotBase(const std::string& name) { botParams.botName = name; }
    ~CorvaneBotBase() override = default;

    virtual int PlaceBid(CorvaneBotGameState& gameState) = 0;
    virtual CorvaneCardSlot PickATrickCard(CorvaneBotGameState& gameState, bool willMakeAMove) = 0;
    virtual CorvaneCardSlot PickADiscardCard(CorvaneBotGameState& gameState) = 0;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    virtual void Reset() {}

    void SetDefinition(const CorvaneBotDefinition& definition);
    void SetParameters(const CorvaneBotParameters& parameters) { botParams.CopyFrom(parameters); }
    void SetUniqueID(int id) { uniqueId = id; }
    int GetUniqueID() const { return uniqueId; }
    void SetBotName(const std::string& name) { botParams.botName = name; }
    const std::string& GetBotName() const { return botParams.botName; }
    /// The last decision's reasons, broken into lines for display.
    std::string GetReasonForLastPlay();
};
