#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/value.h"

namespace kelvara {

// Zeta tables by mineral code 0..4 and glass code 0..7: Table[mineral][glass]. The settings file
// fills minerals 1..3 and glasses 1..6; the other cells stay 0.
template <class T>
using ZetaTable = std::array<std::array<T, 8>, 5>;

inline constexpr double kDefaultGeomFactor = 0.5;
inline constexpr double kDefaultBarWidth = 10;

// The laboratory constants of the settings file: zetas by mineral and glass, decay constant,
// geometry factor, histogram bin width and the list of irradiations. Values the program never
// computes with are kept as read.
struct Settings {
    Value DataFolder;
    // 1: the ages use the zeta of ZetaTab where the table has one; else the data file's zeta.
    Value ZetaFromSetting;
    // Spontaneous-fission decay constant in 10^-16 per year.
    double LambdaF = 0;
    ZetaTable<double> ZetaTab{};
    ZetaTable<Value> ZetaSDTab{};
    // Bin width of the grain-age histogram in Ma.
    double BarWidth = kDefaultBarWidth;
    // Name of glass code 4, the glass that is none of the named ones.
    Value OtherGlassName;
    // Uranium content of the dosimeter glasses by glass code 1..6 (element 0 unused).
    std::array<Value, 7> GlassU{};
    // Per-mineral uranium factors, minerals 1..3 (element 0 unused).
    std::array<Value, 4> MinUZeta{};
    std::array<Value, 4> MinUAct{};
    double GeomFactor = kDefaultGeomFactor;
    // Irradiation codes and their ND values, entries 0..IrrLast().
    std::vector<Value> IrrCode;
    std::vector<Value> IrrND;

    // Index of the last irradiation; -1 when the list is empty.
    [[nodiscard]] int IrrLast() const { return static_cast<int>(IrrCode.size()) - 1; }

    bool operator==(const Settings&) const = default;
};

}  // namespace kelvara
