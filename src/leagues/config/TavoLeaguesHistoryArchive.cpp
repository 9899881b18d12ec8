/*
 * Finds or creates participant records by id and converts the record list to JSON text and back.
 * The list is the lasting state, and the id-to-index map beside it fills up as records are looked
 * up or made. Loading begins with an empty map, so the first lookup of an id after a load scans
 * the list.
 */
#include "leagues/config/TavoLeaguesHistoryArchive.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Json.h"

TavoLeaguesParticipantHistoryData* TavoLeaguesHistoryArchive::GetParticipantData(int uniqueId, bool createIfEmpty) {
    // The map holds indexes, which survive the vector moving its records as it grows. The id is
    // not compared again on a hit, so code that reorders or removes records must also clear the
    // map.
    auto cached = data.dictParticipantLookup.find(uniqueId);
    if (cached != data.dictParticipantLookup.end() && cached->second < data.participants.size())
        return &data.participants[cached->second];
    // With duplicate ids the first record wins.
    for (size_t i = 0; i < data.participants.size(); ++i) {
        if (data.participants[i].id != uniqueId) continue;
        data.dictParticipantLookup[uniqueId] = i;
        return &data.participants[i];
    }
    if (!createIfEmpty) return nullptr;
    TavoLeaguesParticipantHistoryData record;
    record.id = uniqueId;
    // Growing the vector can move its records, so pointers returned earlier must not be kept
    // across a call that may create one.
    data.participants.push_back(record);
    data.dictParticipantLookup[uniqueId] = data.participants.size() - 1;
    return &data.participants.back();
}

std::string TavoLeaguesHistoryArchive::Serialize(const TavoLeaguesHistoryData& data) {
    JsonValue list = JsonValue::MakeArray();
    for (const auto& p : data.participants) {
        JsonValue entry = JsonValue::MakeObject();
        entry.Set("id", p.id);
        entry.Set("ttoW", p.ttoW);
        entry.Set("ttoL", p.ttoL);
        list.Push(std::move(entry));
    }
    JsonValue root = JsonValue::MakeObject();
    root.Set("participants", std::move(list));
    return root.Dump();
}

TavoLeaguesHistoryArchive::TavoLeaguesHistoryData TavoLeaguesHistoryArchive::Deserialize(const std::string& text) {
    TavoLeaguesHistoryData result;
    if (text.empty()) return result;
    JsonValue root = JsonValue::Parse(text);
    const JsonValue& list = root["participants"];
    if (!list.isArray()) return result;
    for (const JsonValue& entry : list.array()) {
        TavoLeaguesParticipantHistoryData p;
        p.id = entry["id"].AsInt();
        p.ttoW = entry["ttoW"].AsInt();
        p.ttoL = entry["ttoL"].AsInt();
        result.participants.push_back(p);
    }
    return result;
}

void TavoLeaguesHistoryArchive::SaveMyData(KivoIStorageWriter& writer) { writer.SetString(KEY_DATA, Serialize(data)); }

void TavoLeaguesHistoryArchive::LoadMyData(KivoIStorageReader& reader) {
    // List and map are replaced together, so old indexes never meet the new list.
    data = Deserialize(reader.GetString(KEY_DATA, ""));
}
