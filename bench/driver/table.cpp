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
  return number(*lo) + " / " + number(median(v)) + " / " + number(*hi);
}

std::string ratio(const Row& row) {
  std::vector<double> ratios;
  for (size_t i = 0; i < std::min(row.tiltwick.size(), row.baseline.size()); ++i)
    if (row.baseline[i] != 0) ratios.push_back(row.tiltwick[i] / row.baseline[i]);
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

}  // namespace

double median(std::vector<double> v) {
  v = finite(v);
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void print(const std::string& title, const std::vector<Row>& rows) {
  std::vector<std::vector<std::string>> cells{{"figure", "Tiltwick (min / median / max)", "baseline (min / median / max)", "ratio"}};
  for (const auto& row : rows) {
    cells.push_back({row.figure + ", " + row.unit, spread(row.tiltwick), spread(row.baseline), ratio(row)});
  }
  std::vector<size_t> widths(4, 0);
  for (const auto& line : cells)
    for (size_t i = 0; i < 4; ++i) widths[i] = std::max(widths[i], width(line[i]));
  std::printf("\n%s\n\n", title.c_str());
  for (size_t n = 0; n < cells.size(); ++n) {
    const auto& line = cells[n];
    std::printf("%s  %s  %s  %s\n", pad(line[0], widths[0]).c_str(), pad(line[1], widths[1]).c_str(),
                pad(line[2], widths[2]).c_str(), line[3].c_str());
    if (n == 0) {
      size_t total = widths[0] + widths[1] + widths[2] + 6 + 5;
      std::printf("%s\n", std::string(total, '-').c_str());
    }
  }
  std::fflush(stdout);
}

}  // namespace bench
