// The game's English texts are in sentence case: a short text with every word capitalised is a name
// (a place, an event, a league, a title) or it is a fault.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/Testing.h"

namespace {

// Whether every word starts with a capital: "Tournament Over", not "Tournament over" or "Copper I".
bool TitleCased(const std::string& text) {
    std::istringstream words(text);
    int count = 0;
    for (std::string w; words >> w; ++count)
        if (!std::isupper(static_cast<unsigned char>(w[0]))) return false;
    return count >= 2 && count <= 5;
}

// Keys of names, whose words are capitalised by right.
bool NameKey(const std::string& key) {
    static const std::regex names(
        "(_NAME(_[0-9]+)?|_LOCATION_[0-9]+|_TIER_[A-Z]+_[IV]+|\\.TITLE_[MFN]_[0-9]+|_SAMPLE_[A-Z]+)$");
    return std::regex_search(key, names);
}

}  // namespace

TEST(Texts, ShortTextsAreInSentenceCaseUnlessTheyAreNames) {
    // Names of features and events whose keys do not say so.
    const std::set<std::string> featureNames{"Daily Tournament", "Crown Race", "The Royal Garden", "Brain Training"};
    const std::regex entry("<Text key=\"([^\"]+)\">([^<]*)</Text>");
    int texts = 0;
    for (const auto& file : std::filesystem::directory_iterator(SourcePath("content/texts"))) {
        if (file.path().extension() != ".xml") continue;
        std::ifstream in(file.path());
        const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(body.begin(), body.end(), entry), end; it != end; ++it, ++texts) {
            const std::string key = (*it)[1], text = (*it)[2];
            if (text.find_first_of("{}.:!?0123456789") != std::string::npos) continue;
            if (TitleCased(text) && !NameKey(key) && !featureNames.count(text))
                ADD_FAILURE() << file.path().filename().string() << ": " << key << " \"" << text << "\"";
        }
    }
    EXPECT_GT(texts, 1000);
}
