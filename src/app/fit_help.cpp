/*
 * Builds the help page on fitting the age/elevation profile to a measured sample. The page covers
 * the model ages, the one-grain likelihood with a worked example, how that likelihood is computed
 * on a grid, age tables, bedrock ages, priors, the search and chains, convergence and the
 * predictive check. One function returns the whole page as a single string with its paragraphs
 * joined by pairs of carriage returns. It keeps no state and needs no order of calls.
 */
#include "app/fit_help.h"

namespace kelvara {
namespace {

// The only line-break character the page uses; it holds no \n. Two in a row end a paragraph and
// leave an empty line before the next one.
constexpr const char* CR = "\r";

}  // namespace

// Returns the same text on every call. Its sections follow the steps of a fit in order: the model
// ages, one grain's likelihood, its gridded computation, the other kinds of data, the priors, the
// sampling and then the checks on the result.
std::string profileFitText()
{
    // The first piece is wrapped in std::string so that each following + appends a C string to a
    // string rather than adding two pointers. The sizes quoted below are typed into the text by
    // hand: 100 synthetic ages, 7 or 11 nodes, 4 chains, 2000 steps, 200 replicates and p >= 0.05.
    // Nothing in this file ties them to the code that fits, so a change there has to be copied
    // here by hand.
    return std::string("Fitting the profile to a sample (kelvara-cli fit). The fit asks which age/elevation profile "
                       "the measured sample supports, and how tightly. A detrital sample fixes only the age at each "
                       "share of the sediment, which the two curves make together, so the elevation curve stays as "
                       "drawn and the profile's node ages (7 or 11, bottom to top) and the dispersion sigma are "
                       "fitted; bedrock ages (--bedrock, or in the window a catchment loaded with them) tell the "
                       "curves apart, and then the elevation curve's nodes can be fitted too (--free elevation or "
                       "both; \"Fit:\" in the dialog). The age axis is widened first, to round values, when measured "
                       "or bedrock ages fall outside it.")
        + CR + CR
        + "The model ages. For node ages a_1 <= ... <= a_N the synthesis reads the 100 synthetic ages t_1..t_100 "
          "exactly as it does for the drawn profile (the profile at the grains' elevations); each counts 1/100."
        + CR + CR
        + "One counted grain. With m = Ns + Ni tracks (grains with m = 0 are left out) and the sample's age "
          "equation, a model age t means the ratio r(t) = (exp(LambdaD x t x 1e6) - 1) / F, with F = g x LambdaD x "
          "zeta x RhoD x 1e5 (zeta calibration), and the log ratio beta(t) = ln r(t). A grain's own log ratio b is "
          "beta(t_k) + sigma z, with t_k one of the 100 model ages and z standard normal, and then Ns is binomial "
          "with theta = exp(b) / (1 + exp(b)). Its term is L = (1/100) x Sum over k of the integral of C(m, Ns) "
          "theta(b)^Ns (1 - theta(b))^Ni x phi((b - beta(t_k)) / sigma) / sigma db, phi the standard normal density; "
          "for sigma = 0 the integral is the binomial probability at beta(t_k). The log-likelihood is the sum of "
          "ln L over the grains. Example: zeta 120, RhoD 4.85, g = 0.5 give F = 0.0045141375; a model age of 40 Ma "
          "gives r = 1.378844, beta = 0.321245, theta = 0.579628. A grain with Ns = 24, Ni = 18 (C(42, 24) = "
          "353697121050) has L = 0.12292 (ln L = -2.0962) when all 100 model ages are 40 Ma and sigma = 0, and "
          "L = 0.10374 (ln L = -2.2658) with sigma = 0.2."
        + CR + CR
        + "How it is computed. Each grain's binomial probability is tabulated once on a fixed grid of b (spanning "
          "every grain's own log ratio ln((Ns + 0.5) / (Ni + 0.5)) plus or minus 6 of its standard errors, at steps "
          "of a sixth of the grains' median error or a third of the smallest). The 100 beta(t_k) are shared "
          "between their four nearest grid points by cubic interpolation weights, spread by the normal density of "
          "sigma sampled on the grid (out to 4.5 sigma, summing to 1), and each grain's L is the sum over the grid "
          "of its tabulated probability times that mass (to within about 0.1 % of the integral)."
        + CR + CR
        + "Ages with errors (age tables). A grain of age t_i with error se_i has the log age z_i = ln t_i and its "
          "term is L = (1/100) x Sum over k of the normal density of z_i around ln t_k with variance (se_i / t_i)^2 "
          "+ sigma^2, on the same kind of grid."
        + CR + CR
        + "Bedrock ages. Samples of age a_j with standard error s_j at elevation e_j (percent of the elevation "
          "axis maximum) add Sum over j of -1/2 ((a_j - p(e_j)) / s_j)^2 - ln(s_j sqrt(2 pi)) to the "
          "log-likelihood, p(e) the profile read at e as the synthesis reads it (straight between the nodes, "
          "along the end segments beyond them). With the elevation curve free, the grains' elevations and so "
          "the model ages are read anew for every point the search and the chains visit."
        + CR + CR
        + "Priors. Flat: every node age within the axis (young to old) and never below the node beneath it, "
          "sigma from 0 to 1.5; a free elevation curve's nodes within 0 to 100 % of the elevation axis and never "
          "below the node beneath them. Locked nodes keep their places. Profile nodes that no synthetic grain "
          "and no bedrock sample is read near (no elevation in a segment next to them) are reported as "
          "unconstrained: only the prior speaks for them."
        + CR + CR
        + "Search and chains. The simplex search (Nelder-Mead) climbs to the maximum from the drawn profile and "
          "from node ages spread over the measured ages, the better kept. Then 4 chains (--chains) of random-walk "
          "Metropolis steps sample the posterior in the rises between nodes (the lowest node's rise above the "
          "young limit, or above 0 on the elevation axis, each other node's above the one beneath it) and sigma, starting around the maximum from "
          "the normal approximation there. A warm-up as long as the kept steps (--steps, default 2000) tunes the "
          "proposals: their scale towards an acceptance of 0.234, their covariance from windows of draws (15-25, "
          "25-40, 40-60 and 60-90 % of the warm-up) averaged over the chains; after the warm-up nothing changes. "
          "Each chain draws its own random numbers from the seed and its number, so a seed gives the same draws on "
          "any number of threads. The report gives the 5, 50 and 95 % points of each node age and of sigma."
        + CR + CR
        + "Convergence. R-hat is the rank-normalised split R-hat of Vehtari et al. (2021): each chain is cut in "
          "halves, all draws are replaced by normal scores of their ranks, and R-hat = sqrt(var+ / W) compares the "
          "spread between the halves with that within them (for the draws and for their distances from the median, "
          "the larger kept); near 1 the chains agree, above about 1.01-1.05 they have not yet. The bulk effective "
          "sample size (ESS) is the number of independent draws the correlated draws are worth. rhat_max and "
          "ess_min are the worst over sigma and the free nodes."
        + CR + CR
        + "Predictive check. For 200 draws spread over the kept ones a replicate sample is counted as the data "
          "were: each grain keeps its Ns + Ni, takes a model age t_k at random and b = beta(t_k) + sigma z, and "
          "draws Ns from the binomial of theta(b) (age tables: a log age with spread sqrt(se_i^2 + sigma^2)). The "
          "Kolmogorov-Smirnov distance of the replicate's single-grain ages from that draw's 100 model ages is set "
          "against the measured ages' distance; p is the share of replicates at least as far. With p >= 0.05 the "
          "fit is reported consistent with the sample; a smaller p says the scenario family cannot reproduce it.";
}

}  // namespace kelvara
