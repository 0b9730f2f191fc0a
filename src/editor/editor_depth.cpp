// Reading the stages probe's table row for the depth meter.
#include "editor/editor.h"

#include <sstream>

namespace {

// The single-minded players, in the probe's column order after the random
// clicker; the first counts clears out of its attempts, the others say yes/no.
const char* const naive_players[] = {"flips", "held", "breaker", "filler"};

std::vector<std::string> words_of(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

} // namespace

std::string depth_summary(const std::string& probe_output, int exit_status) {
    std::istringstream lines(probe_output);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> w = words_of(line);
        // The row: stage, actions, windows..., "C/N", "(R%)", flips "C/N", held, breaker, filler.
        size_t rate = 0;
        while (rate < w.size() && !(w[rate].front() == '(' && w[rate].back() == ')' &&
                                    w[rate].find('%') != std::string::npos))
            rate++;
        if (rate == 0 || rate + 4 >= w.size()) continue;
        std::string naive;
        const std::string& flips = w[rate + 1];
        if (flips.compare(0, 2, "0/") != 0) naive += std::string(naive_players[0]) + " ";
        for (int p = 1; p < 4; p++)
            if (w[rate + 1 + p] != "no") naive += std::string(naive_players[p]) + " ";
        std::string rate_text = w[rate].substr(1, w[rate].size() - 2);
        return "Depth: random clicks clear " + rate_text + " cleanly; naive players clearing: " +
               (naive.empty() ? std::string("none") : naive.substr(0, naive.size() - 1));
    }
    return "Depth meter failed (status " + std::to_string(exit_status) + ")";
}
