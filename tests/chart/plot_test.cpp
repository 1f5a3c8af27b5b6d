#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "cli/command_line.hpp"
#include "chart/plot_svg.hpp"
#include "support/scratch_folder.hpp"
#include "support/unprivileged.hpp"

namespace varlock {
namespace {

using testing::ReadWhole;
using testing::ScratchFolder;

const std::vector<std::string> kWorkedBut(const std::string& swept_letters) {
  std::vector<std::string> typed;
  for (const char* entry : {"T=31", "H=10", "V=10.4", "J=2", "U=25", "N=30", "L=30", "D=2", "B=50",
                            "S=3", "C=300", "W=200", "F=137", "P=100"}) {
    if (swept_letters.find(entry[0]) == std::string::npos) typed.push_back(entry);
  }
  return typed;
}

struct GoldenChart {
  const char* file;
  std::vector<std::string> sweep;  // swept values and options, after the fixed values
};

void PrintTo(const GoldenChart& c, std::ostream* os) {
  *os << c.file;
}

class ChartOfASmallSweep : public ::testing::TestWithParam<GoldenChart> {};

// The chart is compared byte for byte with the one in tests/chart/golden; run
// with VARLOCK_UPDATE_GOLDEN=1 to write it anew after a deliberate change,
// and look at it before committing.
TEST_P(ChartOfASmallSweep, IsTheGoldenOne) {
  const GoldenChart& c = GetParam();
  ScratchFolder folder;
  std::vector<std::string> arguments{"sweep"};
  std::string swept;
  for (const std::string& entry : c.sweep) {
    if (entry.size() > 1 && entry[1] == '=') swept += entry[0];
  }
  for (const std::string& entry : kWorkedBut(swept)) arguments.push_back(entry);
  for (const std::string& entry : c.sweep) arguments.push_back(entry);
  arguments.insert(arguments.end(), {"--plot", folder / "chart.svg"});

  StringOutput out;
  std::string error;
  ASSERT_EQ(RunCommandLine(arguments, 2, out, error), 0) << error;
  EXPECT_EQ(out.text(), "") << "a chart alone writes no rows";
  const std::string chart = ReadWhole(folder / "chart.svg");
  const std::string golden = std::string(VARLOCK_GOLDEN_DIR) + "/" + c.file;
  if (std::getenv("VARLOCK_UPDATE_GOLDEN") != nullptr) {
    ScratchFolder::WriteTo(golden, chart);
  }
  EXPECT_EQ(chart, ReadWhole(golden)) << "compare " << folder / "chart.svg"
                                      << " with " << golden;
}

INSTANTIATE_TEST_SUITE_P(
    Sweeps, ChartOfASmallSweep,
    ::testing::Values(GoldenChart{"radials.svg",
                                  {"N=1:6:1", "--y", "power_ground_W,power_radiated_W"}},
                      GoldenChart{"frequency_and_soil.svg",
                                  {"F=50:400:*2", "S=1:5:2", "--y", "power_radiated_W,eirp_W"}}));

TEST(Chart, WithAFormatTheRowsAreWrittenToo) {
  ScratchFolder folder;
  std::vector<std::string> arguments{"sweep", "N=1:3:1"};
  for (const std::string& entry : kWorkedBut("N")) arguments.push_back(entry);
  arguments.insert(arguments.end(),
                   {"--format", "csv", "--plot", folder / "chart.svg", "--y", "coil_q"});
  StringOutput out;
  std::string error;
  ASSERT_EQ(RunCommandLine(arguments, 1, out, error), 0) << error;
  EXPECT_EQ(std::count(out.text().begin(), out.text().end(), '\n'), 4);
  EXPECT_THAT(ReadWhole(folder / "chart.svg"), ::testing::HasSubstr(">coil Q<"));
}

TEST(Chart, ThatCannotBeWrittenLeavesTheOldOne) {
  ScratchFolder scratch;
  ASSERT_EQ(::mkdir((scratch / "charts").c_str(), 0777), 0);
  const std::string path = scratch.Write("charts/chart.svg", "old chart");
  ASSERT_EQ(::chmod((scratch / "charts").c_str(), 0555), 0);
  std::vector<std::string> arguments{"sweep", "N=1:3:1"};
  for (const std::string& entry : kWorkedBut("N")) arguments.push_back(entry);
  arguments.insert(arguments.end(), {"--plot", path, "--y", "coil_q"});

  const auto outcome = testing::RunUnprivileged([&](std::string& report) {
    StringOutput out;
    const int status = RunCommandLine(arguments, 1, out, report);
    return out.text().empty() ? status : 100;
  });
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.report, "varlock sweep: cannot write " + path + ": Permission denied");
  EXPECT_EQ(ReadWhole(path), "old chart");
  EXPECT_EQ(scratch.Names(), (std::set<std::string>{"charts", "charts/chart.svg"}));
}

// The axes of charts drawn from plain data.
struct AxesCase {
  const char* what;
  std::vector<std::vector<double>> values;  // by result
  std::vector<bool> on_right;
  bool left_logarithmic;
  bool right_logarithmic;
};

void PrintTo(const AxesCase& c, std::ostream* os) {
  *os << c.what;
}

class ValueAxesOfAChart : public ::testing::TestWithParam<AxesCase> {};

TEST_P(ValueAxesOfAChart, ShowEveryResultsCourse) {
  const AxesCase& c = GetParam();
  Plot plot{{"x", ""}, false, {1, 2, 3}, {}, {}};
  for (std::size_t i = 0; i < c.values.size(); ++i) {
    plot.results.push_back({"result " + std::to_string(i), "W"});
    plot.curves.push_back({i, "", c.values[i]});
  }
  const ValueAxes axes = ChooseValueAxes(plot);
  EXPECT_EQ(axes.on_right, c.on_right);
  EXPECT_EQ(axes.left_logarithmic, c.left_logarithmic);
  EXPECT_EQ(axes.right_logarithmic, c.right_logarithmic);
}

INSTANTIATE_TEST_SUITE_P(
    Results, ValueAxesOfAChart,
    ::testing::Values(
        AxesCase{"one result", {{100, 90, 80}}, {false}, false, false},
        AxesCase{"one result over decades", {{1000, 10, 1}}, {false}, true, false},
        AxesCase{"one result over decades through zero", {{1000, 10, 0}}, {false}, false, false},
        AxesCase{"within a hundredfold", {{100, 90, 80}, {5, 4, 3}}, {false, false}, false, false},
        AxesCase{"watts and milliwatts",
                 {{87, 86, 84}, {0.037, 0.041, 0.045}},
                 {false, true},
                 false,
                 false},
        AxesCase{"small, large, middling",
                 {{0.01, 0.02, 0.03}, {300, 200, 100}, {30, 20, NAN}},
                 {true, false, false},
                 false,
                 false},
        AxesCase{"no numbers at all", {{NAN, NAN, NAN}, {1, 2, 3}}, {false, false}, false, false}));

TEST(PlotSvg, GapsForValuesThatAreNotNumbers) {
  const Plot plot{
      {"x", ""}, false, {1, 2, 3, 4, 5}, {{"y", ""}}, {{0, "", {1, NAN, 3, 4, INFINITY}}}};
  const std::string svg = PlotSvg(plot);
  EXPECT_EQ(svg.find("nan"), std::string::npos);
  EXPECT_EQ(svg.find("inf"), std::string::npos);
  // A point alone, then a line through two.
  EXPECT_THAT(svg, ::testing::ContainsRegex("<circle cx=\"90.00\" cy=\"[0-9.]+\" r=\"3\""));
  EXPECT_THAT(svg, ::testing::ContainsRegex("<polyline [^>]* points=\"[0-9.]+,[0-9.]+ "
                                            "[0-9.]+,[0-9.]+\"/>"));
}

TEST(PlotSvg, ALongSweepDrawsTheExtremesOfEachPixelColumn) {
  Plot plot{{"x", ""}, false, {}, {{"y", ""}}, {{0, "", {}}}};
  for (int i = 0; i < 100000; ++i) {
    plot.x.push_back(i);
    plot.curves[0].y.push_back(i == 54321 ? 3 : i == 12345 ? -3 : std::sin(i / 1000.0));
  }
  const std::string svg = PlotSvg(plot);
  const std::size_t begin = svg.find("points=\"");
  ASSERT_NE(begin, std::string::npos);
  const std::string points = svg.substr(begin + 8, svg.find('"', begin + 8) - begin - 8);
  const auto count = std::count(points.begin(), points.end(), ',');
  EXPECT_LE(count, 4 * 550);
  EXPECT_GE(count, 550);
  // The two spikes, at the top and the bottom of the value axis, are drawn.
  EXPECT_THAT(points, ::testing::HasSubstr(",30.00 "));
  EXPECT_THAT(points, ::testing::HasSubstr(",470.00 "));
}

TEST(PlotSvg, EscapesItsTexts) {
  const Plot plot{{"a < b & c", ""}, false, {1}, {{"\"y\"", ""}}, {{0, " <curve>", {1}}}};
  const std::string svg = PlotSvg(plot);
  EXPECT_THAT(svg, ::testing::HasSubstr(">a &lt; b &amp; c</text>"));
  EXPECT_THAT(svg, ::testing::HasSubstr(">&quot;y&quot;</text>"));
  EXPECT_THAT(svg, ::testing::HasSubstr(">&quot;y&quot; &lt;curve&gt;</text>"));
}

}  // namespace
}  // namespace varlock
