#pragma once
#include <string>
#include <vector>

#include "cardtable/deals/KivoDealBase.h"

/// The kind of deal a feature asks for, with extra information for that type.
struct KivoDealDescription {
    KivoDealBase::Type dealType = KivoDealBase::Type::Invalid;
    std::string dealInfo;

    KivoDealDescription() = default;
    KivoDealDescription(KivoDealBase::Type type, std::string info) : dealType(type), dealInfo(std::move(info)) {}
    bool operator==(const KivoDealDescription&) const = default;

    /// Several requests merged into one deal to make: plain random or invalid requests give way
    /// to specific ones; conflicting types are logged and the first wins.
    static KivoDealDescription GetCombinedDealDescription(const std::vector<KivoDealDescription>& descriptions);
};
