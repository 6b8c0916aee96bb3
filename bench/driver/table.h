#pragma once
// The one table the benchmark prints: a figure per row, Tiltwick beside the bare host.

#include <string>
#include <vector>

namespace bench {

// One figure per round for each program, paired by position; NaN where a program gave none.
struct Row {
  std::string figure;
  std::string unit;
  std::vector<double> tiltwick;
  std::vector<double> baseline;
  // Instructions per message of the UI process, where callgrind counted them.
  std::vector<double> tiltwickCount, baselineCount;
};

// The median of the numbers that are not NaN; NaN when there are none.
double median(std::vector<double> v);

// Prints the rows with min / median / max where a figure was taken more than once, and the
// ratio Tiltwick / baseline: the median of the rounds' ratios, so that both sides of a ratio
// were measured close together in time. Counted instructions follow in columns of their own.
void print(const std::string& title, const std::vector<Row>& rows);

}  // namespace bench
