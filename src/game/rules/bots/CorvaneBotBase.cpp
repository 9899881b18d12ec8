/*
 * Saves and loads a bot's identity and tuning values, copies them from a definition, and breaks
 * the text explaining its last card into lines.
 */
#include "game/rules/bots/CorvaneBotBase.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "game/rules/bots/CorvaneBotDefinition.h"

void CorvaneBotBase::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(UNIQUE_ID_KEY, uniqueId);
    writer.SaveMyDataWithPrefix(botParams, BOT_PARAMS_KEY);
}

void CorvaneBotBase::LoadMyData(KivoIStorageReader& reader) {
    // A missing id means no bot was saved here, so the current values stay.
    if (!reader.HasKey(UNIQUE_ID_KEY)) return;
    uniqueId = reader.GetInt(UNIQUE_ID_KEY, 0);
    reader.LoadMyDataWithPrefix(botParams, BOT_PARAMS_KEY);
}

void CorvaneBotBase::SetDefinition(const CorvaneBotDefinition& definition) {
    uniqueId = definition.uniqueID;
    botParams.CopyFrom(definition.GetBotParameters());
}

std::string CorvaneBotBase::GetReasonForLastPlay() {
    if (!extraContextForPlay.empty()) reasonForPlay += extraContextForPlay;
    size_t begin = reasonForPlay.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    size_t end = reasonForPlay.find_last_not_of(" \t\r\n");
    std::string text = reasonForPlay.substr(begin, end - begin + 1);
    std::vector<std::string> pieces;
    size_t start = 0;
    // Running one step past the end adds the last word, which no space follows.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ') {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // Up to 20 words break after every 10, longer texts after every 15: 20 words give two lines,
    // 21 give 15 and 6.
    size_t every = pieces.size() < 21 ? 10 : 15;
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        out += pieces[i];
        out += (i + 1) % every == 0 ? "\n" : " ";
    }
    return out;
}
