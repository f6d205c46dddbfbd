// Writes bench/run's made-up extract: kivo_osm_synth FILE.osm.pbf [WAYS].
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "synthetic_extract.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kivo_osm_synth FILE.osm.pbf [WAYS]\n");
    return 2;
  }
  const double want = argc > 2 ? std::atof(argv[2]) : 1000000;
  // A square grid of n x n nodes holds about 2 n (n - 1) / 3 ways of three segments.
  const int n = static_cast<int>(std::ceil(std::sqrt(want * 3 / 2))) + 2;
  try {
    // 50 m apart: a grid of n x n streets about a metropolitan area wide.
    const long long ways =
        kivo::bench::WriteSyntheticExtract(argv[1], n, n, 33.5, -84.7, 0.0005, 3);
    std::printf("%lld ways, %lld nodes\n", ways, static_cast<long long>(n) * n);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kivo_osm_synth: %s\n", e.what());
    return 1;
  }
  return 0;
}
