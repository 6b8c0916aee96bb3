/*
 * Turns the measured runs of two programs into an aligned text table on stdout. Each row is first
 * reduced to strings: the spread of the values, the ratio between the programs and the instruction
 * counts. Column widths are then taken from the finished cells, header included, so nothing is
 * printed until all rows are formatted. Values that are not finite are dropped before any
 * statistic, and a figure with none left shows as a dash.
 */
#include "driver/table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench {

namespace {

// Three significant digits at least, never more decimals than the size needs.
std::string number(double v) {
  char buf[32];
  double a = std::fabs(v);
  // By size, 1234 prints as "1234", 12.34 as "12.3", 1.5 as "1.50" and 0.5 as "0.500".
  int decimals = a >= 100 ? 0 : a >= 10 ? 1 : a >= 1 ? 2 : 3;
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::vector<double> finite(const std::vector<double>& v) {
  std::vector<double> out;
  for (double x : v)
    if (std::isfinite(x)) out.push_back(x);
  return out;
}

std::string spread(std::vector<double> v) {
  v = finite(v);
  if (v.empty()) return "—";
  if (v.size() == 1) return number(v[0]);
  auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  // median sorts its own copy, so lo and hi still point at the right elements.
  return number(*lo) + " / " + number(median(v)) + " / " + number(*hi);
}

// Pairs the runs by index and takes the median of their ratios, not the ratio of the medians: {2,
// 9} against {1, 3} gives 2 and 3, so "2.50". Runs without a partner or with a zero baseline are
// left out.
std::string ratio(const std::vector<double>& tiltwick, const std::vector<double>& baseline) {
  std::vector<double> ratios;
  for (size_t i = 0; i < std::min(tiltwick.size(), baseline.size()); ++i)
    if (baseline[i] != 0) ratios.push_back(tiltwick[i] / baseline[i]);
  double r = median(ratios);
  if (!std::isfinite(r)) return "—";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", r);
  return buf;
}

// Display width of UTF-8 text: every byte but continuation bytes.
size_t width(const std::string& s) {
  return std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

std::string pad(const std::string& s, size_t w) { return s + std::string(w > width(s) ? w - width(s) : 0, ' '); }

// Thousands of instructions, one program's count over the other's.
std::string counts(const Row& row) {
  if (row.tiltwickCount.empty() && row.baselineCount.empty()) return "";
  auto k = [](const std::vector<double>& v) { return v.empty() ? std::string("—") : number(median(v) / 1000); };
  return k(row.tiltwickCount) + " / " + k(row.baselineCount);
}

}  // namespace

double median(std::vector<double> v) {
  // NaN has no place in an ordering, so it must go before the sort. An even count averages the
  // middle two: {1, 2, 4, 10} gives 3.
  v = finite(v);
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void print(const std::string& title, const std::vector<Row>& rows) {
  std::vector<std::vector<std::string>> cells{{"figure", "Tiltwick (min / median / max)", "baseline (min / median / max)",
                                               "ratio", "k instructions per message (Tiltwick / baseline)", "ratio"}};
  for (const auto& row : rows) {
    // Rows without any counts leave the last two cells blank, where ratio alone would show a dash.
    bool counted = !row.tiltwickCount.empty() || !row.baselineCount.empty();
    cells.push_back({row.figure + ", " + row.unit, spread(row.tiltwick), spread(row.baseline),
                     ratio(row.tiltwick, row.baseline), counts(row),
                     counted ? ratio(row.tiltwickCount, row.baselineCount) : ""});
  }
  std::vector<size_t> widths(cells[0].size(), 0);
  for (const auto& line : cells)
    for (size_t i = 0; i < line.size(); ++i) widths[i] = std::max(widths[i], width(line[i]));
  std::printf("\n%s\n\n", title.c_str());
  for (size_t n = 0; n < cells.size(); ++n) {
    std::string text;
    for (size_t i = 0; i < cells[n].size(); ++i) text += (i ? "  " : "") + pad(cells[n][i], widths[i]);
    std::printf("%s\n", text.substr(0, text.find_last_not_of(' ') + 1).c_str());
    // text still has its padding here, so the rule spans the full width of the table.
    if (n == 0) std::printf("%s\n", std::string(width(text), '-').c_str());
  }
  std::fflush(stdout);
}

}  // namespace bench
