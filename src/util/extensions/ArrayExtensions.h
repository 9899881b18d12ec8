#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "util/extensions/ListExtensions.h"

/// Walking state of one array for GetNextRandomElement.
struct GetNextRandomElement_ArrayData {
    std::vector<int> shuffledIndices;
    int currentIndex = 0;
};

/// Array helpers. An array is known by its address: keep the same array for as long as its walk
/// should go on without repeats.
class ArrayExtensions {
  public:
    template <class T>
    static std::vector<T>* FillWith(std::vector<T>* array, const T& value) {
        if (array) std::fill(array->begin(), array->end(), value);
        return array;
    }

    /// The next element in a random order that visits every element once a cycle. With
    /// `argReshuffleOnRestart`, a new cycle never starts with the element the last one ended on.
    template <class T>
    static T GetNextRandomElement(const std::vector<T>* argArray, bool argReshuffleOnRestart = true,
                                  bool argResetData = false) {
        if (!argArray || argArray->empty()) return T{};
        if (argArray->size() == 1) return (*argArray)[0];
        int index = NextIndex(argArray, static_cast<int>(argArray->size()), argReshuffleOnRestart, argResetData);
        return (*argArray)[static_cast<size_t>(index)];
    }

    /// Forgets every walk (between runs).
    static void ResetWalks();
    static size_t walkCount();

  private:
    static int NextIndex(const void* array, int size, bool reshuffleOnRestart, bool resetData);
};
