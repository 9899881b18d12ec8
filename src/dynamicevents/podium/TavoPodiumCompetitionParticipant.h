#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"
#include "engine/base/Shared.h"
#include "goals/progression/KivoProgressionTitleData.h"

class Sprite;
class TavoOnlineAvatarData;
class TavoPodiumCompetitionEventInstance;
class TavoPodiumCompetitionParticipantBot;
class TavoPodiumCompetitionScoreTracker;

/// One of the fifteen in a podium competition: the user (id 0) or a computer participant.
class TavoPodiumCompetitionParticipant : public KivoISaveable {
  public:
    int32_t rank = 0;
    int32_t lastScreenViewedCollectionAmount = 0;
    int32_t lastScreenViewedRank = 0;
    TavoPodiumCompetitionEventInstance* enteredEvent = nullptr;
    /// Titles a computer participant may not wear.
    std::map<int32_t, bool> titleBlacklist;

    TavoPodiumCompetitionParticipant(TavoPodiumCompetitionEventInstance* eventInstance, int32_t participantId);
    ~TavoPodiumCompetitionParticipant() override = default;

    int32_t participantId() const { return participantId_; }
    void setParticipantId(int32_t id) { participantId_ = id; }

    // ---- in slot order
    /// Negative when this one ranks before `other`.
    virtual int CompareTo(const TavoPodiumCompetitionParticipant& other) const;
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    virtual bool IsValid() const { return true; }
    virtual void UpdateLastScreenViewedValues();
    virtual int32_t GetCollectionAmount() const = 0;
    virtual void AddCollectionAmount(int32_t increment) = 0;
    virtual Shared<Sprite> GetAvatar() = 0;
    virtual std::string GetSelectedProgressionTitle() const = 0;

    virtual bool IsHuman() const { return false; }
    /// This participant as a bot, or null: asked of every participant every frame.
    virtual TavoPodiumCompetitionParticipantBot* AsBot() { return nullptr; }
    int32_t GetRankStandIndex() const { return rank - 1; }
    /// 14, the last of the fifteen stands, when the screen never showed this one.
    int32_t GetLastScreenViewedRankStandIndex() const {
        return lastScreenViewedRank < 1 ? 14 : lastScreenViewedRank - 1;
    }
    static std::string GetRankTextForRank(int32_t rank);
    std::string GetCurrentRankText() const { return GetRankTextForRank(rank); }

  private:
    int32_t participantId_ = 0;
};

/// The user: the crowns live in the event's archive; this keeps what the banner has shown.
class TavoPodiumCompetitionParticipantHuman : public TavoPodiumCompetitionParticipant {
  public:
    static std::string_view Type() { return "H"; }

    int32_t lastBannerViewedRank = 0;
    int32_t lastCollectionIncrement = 0;

    using TavoPodiumCompetitionParticipant::TavoPodiumCompetitionParticipant;

    bool IsHuman() const override { return true; }
    int32_t GetCollectionAmount() const override;
    /// Only notes the award for the results banner; the archive keeps the total.
    void AddCollectionAmount(int32_t increment) override { lastCollectionIncrement = increment; }
    int32_t UseLastCollectionIncrement();
    int32_t GetLastBannerViewedRankStandIndex() const {
        return lastBannerViewedRank < 1 ? 14 : lastBannerViewedRank - 1;
    }
    void UpdateLastBannerViewedValues() { lastBannerViewedRank = rank; }
    void UpdateLastScreenViewedValues() override;
    Shared<Sprite> GetAvatar() override;
    std::string GetSelectedProgressionTitle() const override;
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
};

/// A computer participant with its own title, avatar and simulated crowns.
class TavoPodiumCompetitionParticipantBot : public TavoPodiumCompetitionParticipant {
  public:
    static std::string_view Type() { return "B"; }
    /// The asset sprite shown when the bot's avatar cannot be rendered.
    static constexpr int kFallbackAvatarSpriteId = 1001;

    int32_t collectionAmount = 0;
    Shared<TavoOnlineAvatarData> cachedAvatarData;
    std::optional<KivoTitleData> titleData;
    Shared<TavoPodiumCompetitionScoreTracker> scoreTracker;

    using TavoPodiumCompetitionParticipant::TavoPodiumCompetitionParticipant;

    TavoPodiumCompetitionParticipantBot* AsBot() override { return this; }

    int32_t GetCollectionAmount() const override { return collectionAmount; }
    void AddCollectionAmount(int32_t increment) override { collectionAmount += increment; }
    void GenerateBotData(Shared<TavoPodiumCompetitionScoreTracker> tracker);
    void GenerateTitle();
    void GenerateAvatar();
    Shared<Sprite> GetAvatar() override;
    /// Draws the avatars of the bots among these together, ahead of their GetAvatar: each part's
    /// picture is read once for all of them.
    static void RenderAvatars(std::span<const Shared<TavoPodiumCompetitionParticipant>> participants);
    std::string GetSelectedProgressionTitle() const override;
    /// A bot's crowns never go down.
    void AttemptToRunScoreUpdate(DateTime start, DateTime now, DateTime end, TavoPodiumCompetitionParticipant* human);
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
};
