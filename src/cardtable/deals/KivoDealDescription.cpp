/*
 * Reduces a list of deal requests to the single one to deal.
 */
#include "cardtable/deals/KivoDealDescription.h"

#include "core/logging/KivoLogger.h"

KivoDealDescription KivoDealDescription::GetCombinedDealDescription(
    const std::vector<KivoDealDescription>& descriptions) {
    using Type = KivoDealBase::Type;
    std::vector<KivoDealDescription> kept;
    // The filter applies only to two or more requests: a lone Random request is kept and returned,
    // while Random next to Daily gives Daily.
    if (descriptions.size() > 1) {
        for (auto& d : descriptions)
            if (d.dealType != Type::Invalid && d.dealType != Type::Random) kept.push_back(d);
    } else {
        kept = descriptions;
    }
    if (kept.empty()) return KivoDealDescription(Type::Invalid, "");
    if (kept.size() == 1) return kept.front();
    for (auto& d : kept) {
        if (d.dealType != kept.front().dealType) {
            KivoLogger::LogError(
                "The stats for this goal have conflicting deal requirements. Make sure its configured properly. - "
                "Dealing based on first description.");
            return kept.front();
        }
    }
    // All types agree here, so the first one with extra information is the most specific: Daily ""
    // and Daily "x" give the second.
    for (auto& d : kept)
        if (!d.dealInfo.empty()) return d;
    return kept.front();
}
