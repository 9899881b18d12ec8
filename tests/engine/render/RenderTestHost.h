#pragma once
#include <gtest/gtest.h>

#include "engine/host/Host.h"

/// One headless host (offscreen GL) for the whole test program.
class RenderTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (host()) return;
        host() = new Host();
        HostOptions o;
        o.headless = true;
        o.width = 64;
        o.height = 64;
        ASSERT_TRUE(host()->Start(o)) << "no offscreen GL ES 3 context";
    }
    static Host*& host() {
        static Host* h = nullptr;
        return h;
    }
};
