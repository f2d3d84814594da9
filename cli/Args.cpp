/*
 * Sorts the command line into positional words and a map from option name to text, and converts
 * values later, when a getter asks. Parse has to run first and checks names only, so a malformed
 * number is reported by GetInt or GetSeconds and not by Parse. An absent option is no error for
 * these two, which lets callers preload `value` with a default.
 */
#include "cli/Args.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace hm::cli {

std::optional<int64_t> ParseInt(const std::string& text) {
    // Twenty characters just hold the longest int64_t, "-9223372036854775808".
    if (text.empty() || text.size() > 20) return std::nullopt;
    size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    for (size_t j = i; j < text.size(); ++j)
        if (text[j] < '0' || text[j] > '9') return std::nullopt;
    // strtoll signals overflow through errno and does not clear it beforehand.
    // "9223372036854775808" passes the digit test and is refused only by the ERANGE check.
    errno = 0;
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE) return std::nullopt;
    return static_cast<int64_t>(value);
}

std::optional<double> ParseDecimal(const std::string& text) {
    if (text.empty() || text.size() > 20) return std::nullopt;
    const size_t point = text.find('.');
    // Without a point, `point` is npos and npos + 1 wraps to 0, which never equals the size of
    // non-empty text, so "30" passes. ".5" and "5." are refused.
    if (point == 0 || point + 1 == text.size()) return std::nullopt;
    // Only the first point is exempt, so the second one in "1.2.3" fails the digit test.
    for (size_t i = 0; i < text.size(); ++i)
        if (i != point && (text[i] < '0' || text[i] > '9')) return std::nullopt;
    return std::strtod(text.c_str(), nullptr);
}

bool Args::Parse(int argc, char** argv, int first, const std::vector<OptionRule>& rules,
                 std::string& error) {
    for (int i = first; i < argc; ++i) {
        std::string word = argv[i];
        // A lone "--" and words with a single dash, such as "-5", count as positional.
        if (word.size() < 3 || word.compare(0, 2, "--") != 0) {
            positional_.push_back(word);
            continue;
        }
        std::string name = word.substr(2);
        std::optional<std::string> inlineValue;
        if (auto eq = name.find('='); eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        const OptionRule* rule = nullptr;
        for (const auto& candidate : rules)
            if (name == candidate.name) rule = &candidate;
        if (rule == nullptr) {
            error = "unknown option --" + name;
            return false;
        }
        if (!rule->takesValue) {
            if (inlineValue) {
                error = "option --" + name + " takes no value";
                return false;
            }
            values_[name].assign(1, '1');
            continue;
        }
        if (inlineValue) {
            // A repeated option overwrites the earlier value, so the last one wins.
            values_[name] = *inlineValue;
        } else if (i + 1 < argc) {
            // The next word is consumed whatever it looks like, so "--begin -1" reaches the range
            // check in GetInt.
            values_[name] = argv[++i];
        } else {
            error = "option --" + name + " needs a value";
            return false;
        }
    }
    return true;
}

std::string Args::Get(const std::string& name, const std::string& fallback) const {
    auto it = values_.find(name);
    return it == values_.end() ? fallback : it->second;
}

bool Args::GetInt(const std::string& name, int64_t low, int64_t high, int64_t& value,
                  std::string& error) const {
    auto it = values_.find(name);
    if (it == values_.end()) return true;
    auto parsed = ParseInt(it->second);
    if (!parsed || *parsed < low || *parsed > high) {
        error = "--" + name + " needs a whole number from " + std::to_string(low) + " to " +
                std::to_string(high) + ", not '" + it->second + "'";
        return false;
    }
    value = *parsed;
    return true;
}

bool Args::GetSeconds(const std::string& name, double low, double high, double& value,
                      std::string& error) const {
    auto it = values_.find(name);
    if (it == values_.end()) return true;
    auto parsed = ParseDecimal(it->second);
    if (!parsed || *parsed < low || *parsed > high) {
        // "%g" drops trailing zeros: 0.1 and 86400 print as "0.1 to 86400", where std::to_string
        // would give "0.100000".
        char range[64];
        std::snprintf(range, sizeof range, "%g to %g", low, high);
        error = "--" + name + " needs seconds from " + range + ", not '" + it->second + "'";
        return false;
    }
    value = *parsed;
    return true;
}

}  // namespace hm::cli
