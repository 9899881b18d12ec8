/*
 * Sets a fault on a local service when given a name and a verb, then reports every fault now set.
 * Wrong input returns the usage text before any fault is changed.
 */
#include "DriveServices.h"

#include <cmath>

#include "engine/base/Parse.h"
#include "services/local/KivoLocalServices.h"

namespace DriveServices {

bool Command(const std::vector<std::string>& args, nlohmann::ordered_json& out, std::string& error) {
    using Fault = KivoLocalServices::Fault;
    constexpr const char* USAGE = "usage: service [NAME down|slow SECONDS|status CODE|empty|half|up]";
    // A name without a verb is refused; no arguments at all skips the setting and only lists.
    if (args.size() == 1 || args.size() > 3) return (error = USAGE, false);
    if (args.size() >= 2) {
        const std::string& verb = args[1];
        std::optional<double> value;
        if (args.size() == 3) value = ParseDouble(args[2]);
        // Verbs without a number insist on two arguments, so "down 5" is refused. "slow 2.5"
        // passes, but "status 404.5" fails the whole number test.
        Fault fault = Fault::None;
        if (verb == "down" && args.size() == 2)
            fault = Fault::Down;
        else if (verb == "empty" && args.size() == 2)
            fault = Fault::Empty;
        else if (verb == "half" && args.size() == 2)
            fault = Fault::Half;
        else if (verb == "up" && args.size() == 2)
            fault = Fault::None;
        else if (verb == "slow" && value && std::isfinite(*value) && *value > 0 && *value <= 3600)
            fault = Fault::Slow;
        else if (verb == "status" && value && *value >= 100 && *value <= 599 && std::floor(*value) == *value)
            fault = Fault::Status;
        else
            return (error = USAGE, false);
        // Verbs without a number pass 0 as the value.
        KivoLocalServices::SetFault(args[0], fault, value.value_or(0));
    }
    auto faults = nlohmann::ordered_json::object();
    for (const auto& [service, text] : KivoLocalServices::Faults()) faults[service] = text;
    out["faults"] = std::move(faults);
    return true;
}

}  // namespace DriveServices
