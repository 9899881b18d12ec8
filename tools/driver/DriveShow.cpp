/*
 * Keeps the list of screens that registrations fill at start-up and looks them up by name.
 */
#include "DriveShow.h"

#include <cstdio>

namespace {
// Built on first use: registrations run during static initialisation, in any order.
std::vector<DriveShow::Entry>& Entries() {
    static std::vector<DriveShow::Entry> entries;
    return entries;
}
}  // namespace

bool DriveShow::Add(Entry entry) {
    if (entry.name.empty() || !entry.open || Find(entry.name)) {
        std::fprintf(stderr, "corvane-drive: screen '%s' registered twice or without an opener\n", entry.name.c_str());
        return false;
    }
    Entries().push_back(std::move(entry));
    return true;
}

const std::vector<DriveShow::Entry>& DriveShow::All() { return Entries(); }

const DriveShow::Entry* DriveShow::Find(const std::string& name) {
    // The pointer returned leads into the vector, so a later Add can leave it dangling.
    for (const auto& e : Entries())
        if (e.name == name) return &e;
    return nullptr;
}
