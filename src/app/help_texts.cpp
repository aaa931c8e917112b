/*
 * Holds the fixed texts of the Help menu and hands them out by item number. Each text is built
 * from string pieces joined by carriage returns, with two of them marking a paragraph break.
 * helpText picks one text by its index.
 */
#include "app/help_texts.h"

namespace kelvara {
namespace {

// Line break used in every text here; two in a row end a paragraph.
constexpr const char* CR = "\r";

std::string scopeText()
{
    // The first piece is a std::string so that each following + appends C strings to it.
    return std::string("Kelvara is a Windows program to synthetize age-provenance data. It computes single grain age "
                       "distribution according to the sediment yield of the relief of the eroding area and the "
                       "vertical age distribution of the exposed rock column.")
        + CR + CR
        + "The synthetic age distribution can be created simply by mouse clicks on the elevation/frequency and "
          "age/elevatioon plots."
        + CR + CR + "The type of the computed distribution can be also graphically evaluated by the Pearson-plot." + CR
        + CR + "The synthetic data are can be biassed by random selection of crystals or adding some random error."
        + CR + CR;
}

std::string colorKeyText()
{
    return std::string("Green: real hypsometry of some given mountains; distribution from the data library.") + CR + CR
        + "Blue: synthetic data." + CR + CR
        + "Red: single grain fission track age distribution in a sample (present version opens only Cordleaf format "
          "data files placed into the 'C\\CL-DATA' directory."
        + CR + CR + "Thanks for their kind permission.";
}

// Credits text, made of two paragraphs, one of which holds a link line.
std::string thanksText()
{
    return std::string("Inverse normal (inverse Gauss) function after Peter J. Acklam's algorithm for the inverse "
                       "normal cumulative distribution function.")
        + CR + "https://web.archive.org/web/2015/http://home.online.no/~pjacklam/notes/invnorm/" + CR + CR
        + "Hypsometric distributions of the data library: compiled by the authors from public digital elevation "
          "models of the Eastern Alps."
        + CR + CR + "Thanks for their kind permission.";
}

}  // namespace

// Items 0, 1 and 3 have a text. Any other number, including 2, gives std::nullopt, so a caller can
// tell that no text exists for it.
std::optional<std::string> helpText(int item)
{
    switch (item) {
    case 0:
        return scopeText();
    case 1:
        return colorKeyText();
    case 3:
        return thanksText();
    default:
        return std::nullopt;
    }
}

}  // namespace kelvara
