#include "plots/pearson_background.h"

#include <cmath>
#include <functional>
#include <string>

namespace kelvara {
namespace {

constexpr double kBeta1Max = 4;
constexpr double kBeta2Min = 1;
constexpr double kBeta2Max = 10;
constexpr double kSpecialRadius = 70;
constexpr int kNumberPoints = 7;
constexpr int kLabelPoints = 6;
constexpr int kTitlePoints = 9;

// Draws on the picture in diagram coordinates.
class Diagram {
public:
    Diagram(Surface& picture, const RethatiMapping& mapping) : m_picture(picture), m_mapping(mapping) {}

    [[nodiscard]] double x(double beta1) const
    {
        return m_picture.width() * (m_mapping.RethatiX0 + m_mapping.RethatiXk * beta1);
    }
    [[nodiscard]] double y(double beta2) const
    {
        return m_picture.height() * (m_mapping.RethatiY0 + m_mapping.RethatiYk * (beta2 - 1));
    }

    void line(MomentRatios from, MomentRatios to, Rgb color)
    {
        m_picture.line(x(from.beta1), y(from.beta2), x(to.beta1), y(to.beta2), color);
    }

    void text(MomentRatios at, std::string caption, double alignX, double alignY, int points,
              Rgb color = colors::kBlack)
    {
        m_picture.text(x(at.beta1), y(at.beta2), std::move(caption), color, alignX, alignY, points);
    }

    void circle(MomentRatios at) { m_picture.circle(x(at.beta1), y(at.beta2), kSpecialRadius, colors::kBlack); }

    // A family curve from parameter `from` towards `to`, drawn until it leaves the frame at its
    // right or bottom edge; the crossing is found by bisection so the curve ends on the frame.
    void curve(const std::function<MomentRatios(double)>& member, double from, double to, int steps, Rgb color)
    {
        const auto inside = [](MomentRatios r) { return r.beta1 <= kBeta1Max && r.beta2 <= kBeta2Max; };
        MomentRatios previous = member(from);
        double previousParameter = from;
        for (int step = 1; step <= steps; ++step) {
            const double parameter = from + (to - from) * step / steps;
            const MomentRatios next = member(parameter);
            if (!inside(next)) {
                double in = previousParameter;
                double out = parameter;
                for (int halving = 0; halving < 40; ++halving) {
                    const double middle = (in + out) / 2;
                    (inside(member(middle)) ? in : out) = middle;
                }
                line(previous, member(in), color);
                return;
            }
            line(previous, next, color);
            previous = next;
            previousParameter = parameter;
        }
    }

private:
    Surface& m_picture;
    const RethatiMapping& m_mapping;
};

void drawGridAndFrame(Diagram& diagram)
{
    const Rgb grid = qbColor(colors::kGuide);
    // Grid lines stop at the border of the impossible region, beta2 = beta1 + 1.
    for (int beta1 = 1; beta1 < kBeta1Max; ++beta1)
        diagram.line({double(beta1), beta1 + 1.0}, {double(beta1), kBeta2Max}, grid);
    for (int beta2 = 2; beta2 < kBeta2Max; ++beta2)
        diagram.line({0, double(beta2)}, {std::fmin(kBeta1Max, beta2 - 1.0), double(beta2)}, grid);

    diagram.line({0, kBeta2Min}, {0, kBeta2Max}, colors::kBlack);
    diagram.line({0, kBeta2Max}, {kBeta1Max, kBeta2Max}, colors::kBlack);
    diagram.line({kBeta1Max, kBeta2Max}, {kBeta1Max, kBeta1Max + 1}, colors::kBlack);
    diagram.line({kBeta1Max, kBeta1Max + 1}, {0, kBeta2Min}, colors::kBlack);
}

void drawAxes(Diagram& diagram)
{
    for (int beta1 = 0; beta1 <= kBeta1Max; ++beta1)
        diagram.text({double(beta1), kBeta2Max + 0.15}, std::to_string(beta1), 0.5, 0, kNumberPoints);
    for (int beta2 = 1; beta2 < kBeta2Max; ++beta2)
        diagram.text({-0.12, double(beta2)}, std::to_string(beta2), 1, 0.5, kNumberPoints);
    diagram.text({2, kBeta2Max + 0.55}, "β₁", 0.5, 0, kTitlePoints);
    diagram.text({-0.45, 5.5}, "β₂", 1, 0.5, kTitlePoints);
}

void drawFamilies(Diagram& diagram)
{
    const Rgb family = colors::kBlack;
    diagram.line({0, 3}, {4, 9}, family);
    // The lognormal curve leaves the frame at a log variance of about 0.28.
    diagram.curve(lognormalRatios, 0, 0.35, 70, family);
    // Beta distributions with one shape parameter 1 bound the J-shaped ones: from the
    // exponential point through the uniform point towards the impossible region.
    const auto powerBeta = [](double logB) { return betaRatios(1, std::exp(logB)); };
    diagram.line({4, 9}, powerBeta(std::log(1e5)), qbColor(8));
    diagram.curve(powerBeta, std::log(1e5), std::log(0.05), 160, qbColor(8));

    diagram.text({2.75, 7.45}, "Lognormal", 0, 0, kLabelPoints);
    diagram.text({1.7, 5.45}, "Gamma", 1, 1, kLabelPoints);
    diagram.text({2.55, 5.0}, "Beta", 0.5, 1, kLabelPoints);
    diagram.text({2.55, 5.0}, "(J-shape)", 0.5, 0, kLabelPoints);
    diagram.text({3.45, 4.95}, "Beta", 0.5, 1, kLabelPoints);
    diagram.text({3.45, 4.95}, "(U-shape)", 0.5, 0, kLabelPoints);
    diagram.text({0.9, 3.55}, "κ < 0", 0.5, 0.5, kLabelPoints);
    diagram.text({0.45, 6.3}, "0 < κ < 1", 0.5, 0.5, kLabelPoints);
}

void drawSpecialDistributions(Diagram& diagram)
{
    struct Special {
        const char* name;
        MomentRatios at;
    };
    constexpr Special specials[] = {{"Uniform", {0, 1.8}}, {"Gaussian", {0, 3}}, {"Exponential", {4, 9}}};
    // The legend stands in the empty lower left corner of the frame, one row per circle.
    double row = 7.9;
    for (const Special& special : specials) {
        diagram.circle(special.at);
        diagram.circle({0.3, row});
        diagram.text({0.45, row}, special.name, 0, 0.5, kLabelPoints);
        row += 0.5;
    }
}

}  // namespace

MomentRatios lognormalRatios(double sigma2)
{
    const double w = std::exp(sigma2);
    return {(w + 2) * (w + 2) * (w - 1), w * w * w * w + 2 * w * w * w + 3 * w * w - 3};
}

MomentRatios betaRatios(double a, double b)
{
    const double skewness = 2 * (b - a) * std::sqrt(a + b + 1) / ((a + b + 2) * std::sqrt(a * b));
    const double excess
        = 6 * ((a - b) * (a - b) * (a + b + 1) - a * b * (a + b + 2)) / (a * b * (a + b + 2) * (a + b + 3));
    return {skewness * skewness, excess + 3};
}

void drawPearsonBackground(Surface& pictRethati, const RethatiMapping& mapping)
{
    Diagram diagram(pictRethati, mapping);
    pictRethati.setDrawWidth(1);
    drawGridAndFrame(diagram);
    drawAxes(diagram);
    drawFamilies(diagram);
    drawSpecialDistributions(diagram);
}

}  // namespace kelvara
