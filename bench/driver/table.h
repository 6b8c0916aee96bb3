#pragma once
// The one table the benchmark prints: a figure per row, Tiltwick beside the bare host.

#include <string>
#include <vector>

namespace bench {

struct Row {
  std::string figure;
  std::string unit;
  std::vector<double> tiltwick;  // one sample per run (or per timed call); empty when not measured
  std::vector<double> baseline;
  std::string note;  // why a side has no figure
};

double median(std::vector<double> v);

// Prints the rows with min / median / max where a figure was taken more than once, and the
// ratio of the medians.
void print(const std::string& title, const std::vector<Row>& rows);

}  // namespace bench
