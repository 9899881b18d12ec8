/*
 * Fixes KivoTuple to two ints and hashes it through GetHashCode for use as a key in unordered
 * containers.
 */
#pragma once
#include "util/containers/KivoTuple.h"

/// Two integers, first and second.
class KivoIntTuple : public KivoTuple<int, int> {
  public:
    KivoIntTuple() = default;
    KivoIntTuple(int argItem1, int argItem2) : KivoTuple<int, int>(argItem1, argItem2) {}
};

template <>
struct std::hash<KivoIntTuple> {
    size_t operator()(const KivoIntTuple& t) const noexcept { return t.GetHashCode(); }
};
