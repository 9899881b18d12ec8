// A user's settings file laid over the shipped one.
#include <fstream>
#include <sstream>
#include <string>

#include "Fuzz.h"
#include "platform/PlatformSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    // The shipped settings are read once, on the first input, and kept for the life of the
    // process, so later inputs cost only the parsing and laying over.
    static const std::string shipped = [] {
        std::ifstream in(CORVANE_SOURCE_DIR "/content/settings.json");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    try {
        PlatformSettings::FromText(shipped, fuzz::Text(data, size));
    } catch (const SettingsException&) {
    }
    return 0;
}
