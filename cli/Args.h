#pragma once
// Command-line arguments of haulmark-cli: positional words and --options, checked
// against what the subcommand accepts. Every error is a message for standard error
// (the caller exits with status 2).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hm::cli {

struct OptionRule {
    const char* name;  // without the leading dashes
    bool takesValue;
};

class Args {
public:
    // Parses argv[first..argc); false with `error` set on an unknown option or a
    // missing value.
    bool Parse(int argc, char** argv, int first, const std::vector<OptionRule>& rules,
               std::string& error);

    const std::vector<std::string>& Positional() const { return positional_; }
    bool Has(const std::string& name) const { return values_.count(name) != 0; }
    std::string Get(const std::string& name, const std::string& fallback = {}) const;

    // A whole decimal number within [low, high]; false with `error` set otherwise.
    // The value is left unchanged when the option is absent.
    bool GetInt(const std::string& name, int64_t low, int64_t high, int64_t& value,
                std::string& error) const;

    // Seconds as a decimal number without sign or exponent ("30", "0.5"), within
    // [low, high]; false with `error` set otherwise. Unchanged when the option is absent.
    bool GetSeconds(const std::string& name, double low, double high, double& value,
                    std::string& error) const;

private:
    std::vector<std::string> positional_;
    std::map<std::string, std::string> values_;
};

// Strict decimal parse of the whole text.
std::optional<int64_t> ParseInt(const std::string& text);

// Strict parse of digits with at most one decimal point between digits.
std::optional<double> ParseDecimal(const std::string& text);

}  // namespace hm::cli
