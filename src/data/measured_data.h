#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/value.h"

namespace kelvara {

// The most grains one measured sample holds.
inline constexpr int kMaxGrains = 300;

// Sample kinds: a single sample, and a composite of grains from several samples whose
// statistics are not computed.
inline constexpr int kSingleSample = 2;
inline constexpr int kCompositeSample = 6;
// A table of single-grain ages with their errors and no track counts: its statistics come from
// the ages themselves.
inline constexpr int kAgeTableSample = 8;

// Mineral codes (1 "Apatite", 2 "Zircon", 3 "Sphene", 4 any other) and the glass code of an
// activation sample, whose "zeta" is the neutron fluence.
inline constexpr int kOtherMineral = 4;
inline constexpr int kOtherGlass = 4;
inline constexpr int kActivationGlass = 7;

// One value per grain with the program's 1-based indexing: grains 1..kMaxGrains, element 0
// unused. An index outside 0..kMaxGrains throws std::out_of_range instead of writing past the end.
template <class T>
class GrainArray {
public:
    // A negative index turns into a huge one, which at() refuses as well.
    T& operator[](int grain) { return m_values.at(static_cast<std::size_t>(grain)); }
    const T& operator[](int grain) const { return m_values.at(static_cast<std::size_t>(grain)); }

    bool operator==(const GrainArray&) const = default;

private:
    std::array<T, kMaxGrains + 1> m_values{};
};

// Columns 4 to 12 of a version-3.3 grain record: DATcol[i][c - 4] holds column c of grain i.
using ExtraColumns = std::array<Value, 9>;

// The measured sample: header values as read, per-grain counts, and what CALCnumbersDAT derives.
struct MeasuredData {
    // Grains 1..Ngrain are in use; 0 before any sample was loaded.
    int Ngrain = 0;
    int NgrainUsed = 0;

    Value DAThdr1, DAThdr2, DAThdr3, DAThdr4, DAThdr6, DAThdr7, DAThdr8;
    Value DATirr;
    // Zeta of the sample (the one the ages use); the neutron fluence for an activation sample.
    double DATzeta = 0;
    float DATzetaSD = 0;
    // True when the zeta is the settings' (ZetaTab) rather than the file's: its error is then the
    // settings' too.
    bool DATzetaFromSettings = false;
    // Area of one counting square in square micrometres.
    double DATsqArea = 0;
    // Dosimeter track density in 10^5 tracks per cm².
    double DATrhoD = 0;
    // The relative 1σ error of DATrhoD where the file gives one (a grain-age file's ND, a
    // Binomfit file's percentage); absent where it comes from the settings' irradiation list.
    std::optional<double> DATrhoDRelative;
    Value DATglass;
    Value DATmineral;
    // Neutron fluence of an activation sample, in 10^16 per cm².
    double DATfluence = 0;
    int MineralCode = 0;
    int GlassCode = 0;
    // kSingleSample or kCompositeSample once a sample is loaded; 0 before.
    int SampleKind = 0;
    std::string FileTitle;

    // Spontaneous and induced track counts; a zero-track grain holds Ns = 1e-7.
    GrainArray<double> DATns;
    GrainArray<double> DATni;
    // Number of counted squares.
    GrainArray<float> DATsq;
    GrainArray<ExtraColumns> DATcol;

    // Track densities in 10^5 per cm², absent where the counted area is 0.
    GrainArray<std::optional<double>> DATrhoS;
    GrainArray<std::optional<double>> DATrhoI;
    // Single-grain age in Ma, absent for a grain with Ni = 0 or an age that is not a finite number.
    GrainArray<std::optional<double>> DATage;
    // The 1σ error of an imported age in Ma (age tables); absent where the counts give the error.
    GrainArray<std::optional<double>> DATageSE;

    bool operator==(const MeasuredData&) const = default;
};

}  // namespace kelvara
