#pragma once
#include "engine/host/Host.h"

/// One offscreen GL ES 3 context for the whole test run: atlases pack by drawing.
inline bool StartOffscreenGl() {
    static Host* host = nullptr;
    static bool started = false;
    if (host) return started;
    host = new Host();
    HostOptions o;
    o.headless = true;
    o.width = 64;
    o.height = 64;
    started = host->Start(o);
    return started;
}
