#include "plots/pearson_background.h"

#include <cmath>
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
    void curve(MomentRatios (*member)(double), double from, double to, int steps, Rgb color)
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
    diagram.text({-0.45, 5.5}, "β₂", 0.5, 0.5, kTitlePoints);
}

void drawFamilies(Diagram& diagram)
{
    const Rgb family = colors::kBlack;
    diagram.line({0, 3}, {4, 9}, family);
    // The lognormal curve leaves the frame at a log variance of about 0.28.
    diagram.curve(lognormalRatios, 0, 0.35, 70, family);

    // Labels beside their curves, where the lines have drawn apart. The beta distributions fill
    // the region between the gamma line and the impossible region: U-shaped ones along its
    // border, J-shaped ones further down.
    diagram.text({2.3, 7.6}, "Lognormal", 1, 0.5, kLabelPoints);
    diagram.text({3.1, 7.45}, "Gamma", 0, 0.5, kLabelPoints);
    diagram.text({2.6, 4.45}, "Beta (U-shape)", 0.5, 0.5, kLabelPoints);
    diagram.text({2.9, 5.7}, "Beta (J-shape)", 0.5, 0.5, kLabelPoints);
    diagram.text({1.5, 3.4}, "κ < 0", 0.5, 0.5, kLabelPoints);
    diagram.text({0.8, 6.3}, "0 < κ < 1", 0.5, 0.5, kLabelPoints);
}

void drawSpecialDistributions(Diagram& diagram)
{
    struct Special {
        const char* name;
        MomentRatios at;
    };
    constexpr Special specials[] = {{"Uniform", {0, 1.8}}, {"Gaussian", {0, 3}}, {"Exponential", {4, 9}}};
    // The legend stands in the empty lower left corner of the frame, one row per circle.
    double row = 8.2;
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
