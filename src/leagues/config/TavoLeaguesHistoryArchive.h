#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "engine/scene/Reflect.h"
#include "leagues/participants/TavoLeaguesParticipantHistoryData.h"

/// Per-participant counters kept across tiers, saved as one JSON text.
class TavoLeaguesHistoryArchive : public KivoISaveable {
  public:
    static constexpr const char* KEY_DATA = "DATA";

    class TavoLeaguesHistoryData {
      public:
        std::vector<TavoLeaguesParticipantHistoryData> participants;
        /// Lookup cache into `participants` by id; not stored.
        std::map<int, size_t> dictParticipantLookup;
    };

    TavoLeaguesHistoryData data;

    /// The record of that id; made (both counters 0) when missing and asked to.
    TavoLeaguesParticipantHistoryData* GetParticipantData(int uniqueId, bool createIfEmpty);

    static std::string Serialize(const TavoLeaguesHistoryData& data);
    /// Empty text gives empty data; unreadable text throws.
    static TavoLeaguesHistoryData Deserialize(const std::string& text);

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
};
