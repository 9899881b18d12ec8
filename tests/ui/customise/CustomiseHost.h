#pragma once
#include "engine/host/Host.h"

// One offscreen host for every test of this executable: a second one cannot start.
inline Host* CustomiseHost() {
    static Host* host = nullptr;
    if (host) return host;
    auto* made = new Host();
    HostOptions o;
    o.headless = true;
    o.width = 540;
    o.height = 960;
    if (!made->Start(o)) return nullptr;
    return host = made;
}
