#pragma once
#include "engine/host/Host.h"

/// One offscreen GL context for the whole test program, made at first use and kept to the end.
inline Host* SharedHost() {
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
