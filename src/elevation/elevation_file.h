#pragma once

#include <optional>
#include <string>

#include "elevation/hypsometry.h"
#include "platform/host.h"
#include "platform/result.h"

namespace kelvara {

// The elevation side as a load leaves it: the hypsometry, the highest elevation of every file
// loaded since start (never lowered) and the captions the load writes.
struct ElevationFile {
    Hypsometry hypsometry;
    double HypsoElevMax = 0;
    // Axis maximum in metres for lblMAXelev and lblMAXelev2.
    std::string maxCaption;
    // Name part of the path for lblELEVfile, as text to show.
    std::string fileTitle;

    bool operator==(const ElevationFile&) const = default;
};

// The maximum of the elevation axis for the highest elevation: HypsoElevMax / 1000 + 0.5 rounded
// half to even, times 1000, in the 16-bit range of the axis (so 1000 m gives 2000 and 2000 m
// gives 2000). Nothing when the product leaves that range (above 32000 m).
[[nodiscard]] std::optional<int> elevationAxisMaximum(double HypsoElevMax);

// OpenELEVATIONfile: reads the file into a fresh record of at most 1000 rows of elevation and
// frequency, raises HypsoElevMax, derives the axis maximum and places the rows on a picture of
// the given size (pictElev). Fails when the file cannot be read, holds no record, a field that
// is not a number, a negative frequency, a record cut short, more than 1000 records, when the
// axis maximum leaves its range or is 0, or when all frequencies are 0.
[[nodiscard]] Result<ElevationFile> OpenELEVATIONfile(const std::string& path, double HypsoElevMax, double width,
                                                      double height);

// The message a failed load shows.
[[nodiscard]] Message elevationLoadMessage(const std::string& path);

// A load as the window runs it: on success the state is replaced whole; on failure it stays
// exactly as it was and the message to show (with the reader's reason) is returned.
struct ElevationLoadFailure {
    Message message;
    LoadError error;
};

[[nodiscard]] std::optional<ElevationLoadFailure> loadElevationFile(ElevationFile& state, const std::string& path,
                                                                    double width, double height);

}  // namespace kelvara
