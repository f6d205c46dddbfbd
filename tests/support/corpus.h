#pragma once

#include <string>
#include <vector>

namespace kivo::test {

// The shared folder of real packets, logs and element sets: KIVO_CORPUS_DIR,
// else beside the source tree; "" when the test environment names neither.
std::string CorpusDir();

// A corpus file's lines as raw bytes (only the "\n" taken off); empty when
// the corpus or the file is not there, so callers skip.
std::vector<std::string> CorpusLines(const std::string& name);

}  // namespace kivo::test
