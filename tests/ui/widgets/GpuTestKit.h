#pragma once
// One headless host (offscreen GL) for the whole test program.
#include <gtest/gtest.h>

#include "engine/host/Host.h"

inline bool StartSharedHost() {
    static Host* host = nullptr;
    if (host) return true;
    host = new Host();
    HostOptions o;
    o.headless = true;
    o.width = 400;
    o.height = 300;
    return host->Start(o);
}
