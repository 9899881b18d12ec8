#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/Exception.h"
#include "engine/scene/Reflect.h"

/// A grid of values in one flat array, x running fastest: cell (x, y) is element x + y * width.
/// Reading or writing outside the grid throws; SafeGetOrDefault is the checked way.
template <class T>
class Kivo2DArray {
  public:
    int32_t _width = 0;
    int32_t _height = 0;
    std::vector<T> data;

    Kivo2DArray() = default;
    Kivo2DArray(int32_t width, int32_t height)
        : _width(width), _height(height), data(size_t(width > 0 && height > 0 ? width * height : 0), T{}) {}

    int32_t width() const { return _width; }
    int32_t height() const { return _height; }

    T& operator()(int32_t x, int32_t y) { return data.at(Index(x, y)); }
    const T& operator()(int32_t x, int32_t y) const { return data.at(Index(x, y)); }
    T Get(int32_t x, int32_t y) const { return (*this)(x, y); }
    void Set(int32_t x, int32_t y, T value) { (*this)(x, y) = value; }

    T SafeGetOrDefault(int32_t x, int32_t y, T fallback) const {
        if (!Inside(x, y) || Flat(x, y) >= data.size()) return fallback;
        return data[Flat(x, y)];
    }
    bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }
    void FillArrayWithValue(T value) {
        for (auto& v : data) v = value;
    }
    int32_t GetValueCount(T value) const {
        int32_t count = 0;
        for (const auto& v : data)
            if (v == value) ++count;
        return count;
    }
    std::vector<T>& GetData() { return data; }
    const std::vector<T>& GetData() const { return data; }
    /// Only an array of exactly the same length replaces the data.
    void SetData(std::vector<T> newData) {
        if (newData.size() == data.size()) data = std::move(newData);
    }
    static void CopyArrayData(Kivo2DArray& copyTo, const Kivo2DArray& copyFrom) {
        copyTo._width = copyFrom._width;
        copyTo._height = copyFrom._height;
        copyTo.data = copyFrom.data;
    }

  private:
    size_t Flat(int32_t x, int32_t y) const { return size_t(x) + size_t(y) * size_t(_width); }
    size_t Index(int32_t x, int32_t y) const {
        if (!Inside(x, y)) throw IndexOutOfRangeException("The cell lies outside the grid");
        return Flat(x, y);
    }
};

/// Flags, one byte each so that every cell has an address (content writes them as 0 and 1).
class Kivo2DBoolArray : public Kivo2DArray<uint8_t> {
    CORVANE_STRUCT(Kivo2DBoolArray)
  public:
    using Kivo2DArray::Kivo2DArray;
    Kivo2DBoolArray() = default;
    bool IsSet(int32_t x, int32_t y) const { return (*this)(x, y) != 0; }
    int32_t GetValueCount(bool value) const { return Kivo2DArray::GetValueCount(uint8_t(value ? 1 : 0)); }
    std::vector<bool> ToBools() const { return std::vector<bool>(data.begin(), data.end()); }
};

class Kivo2DIntArray : public Kivo2DArray<int32_t> {
    CORVANE_STRUCT(Kivo2DIntArray)
  public:
    using Kivo2DArray::Kivo2DArray;
    Kivo2DIntArray() = default;
    /// The shorter grid first; then the first differing element in flat order.
    int CompareTo(const Kivo2DIntArray& other) const {
        if (data.size() != other.data.size()) return data.size() < other.data.size() ? -1 : 1;
        for (size_t i = 0; i < data.size(); ++i)
            if (data[i] != other.data[i]) return data[i] < other.data[i] ? -1 : 1;
        return 0;
    }
};

class Kivo2DFloatArray : public Kivo2DArray<float> {
    CORVANE_STRUCT(Kivo2DFloatArray)
  public:
    using Kivo2DArray::Kivo2DArray;
    Kivo2DFloatArray() = default;
};
