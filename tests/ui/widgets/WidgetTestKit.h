#pragma once
// The engine tests' canvas and frames, with a mouse held down and let go, for the widget tests.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "engine/input/Input.h"
#include "engine/ui/UiTestKit.h"

class WidgetTest : public UiTest {
  protected:
    void Press(Vector2 p) {
        Input::FeedMouseButton(0, true, p);
        Frame();
    }
    void Release(Vector2 p) {
        Input::FeedMouseButton(0, false, p);
        Frame();
    }
};
