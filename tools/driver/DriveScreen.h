#pragma once
#include <string>
#include <vector>

class Node;

/// A rectangle in window pixels, origin at the top left, as in a screenshot.
struct ScreenBox {
    float x = 0, y = 0, width = 0, height = 0;
    float centerX() const { return x + width / 2; }
    float centerY() const { return y + height / 2; }
};

/// What the user can see: texts and buttons on screen (shown, not transparent, inside the
/// window), in draw order, bottom first.
struct ScreenItem {
    std::string node;
    std::string text;
    ScreenBox box;
    bool interactable = true;
    Node* target = nullptr;
};

struct ScreenReport {
    std::vector<std::string> views;
    std::vector<ScreenItem> texts;
    std::vector<ScreenItem> buttons;
};

/// Reads the loaded scenes as the user sees them in a window of that size: the system's views on
/// screen, texts and buttons; or, with `buttonsOnly`, the buttons alone.
ScreenReport ReadScreen(int width, int height, bool buttonsOnly = false);

/// Finds a node by name, or a visible text, that is shown; fills its box. Fails with a reason
/// (missing, hidden, or covered by another node) otherwise.
bool FindOnScreen(const std::string& nameOrText, bool isText, int width, int height, ScreenBox& box,
                  std::string& error);

/// The button is under another node at its centre, where a tap would land on that node instead.
bool IsCovered(const ScreenItem& item, int height);

/// Live nodes in every loaded scene.
size_t LiveNodeCount();
