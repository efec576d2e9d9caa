/*
 * Reads an event log back into entries, keeping the good lines when others are damaged. ReadFile
 * loads the whole file and hands it to Parse, which splits it into lines and gives each non-blank
 * one to ParseLine. A rejected line becomes an error with its line number, and reading goes on.
 */
#include "platform/services/EventLogReader.hpp"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace rb {

std::optional<EventLogEntry> EventLogReader::ParseLine(std::string_view line) {
    // With exceptions turned off, malformed JSON yields a discarded value, which the next check
    // turns into nullopt.
    const auto json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    auto time = json.find("time");
    auto service = json.find("service");
    auto name = json.find("name");
    auto params = json.find("params");
    if (time == json.end() || !time->is_number() || service == json.end() ||
        !service->is_string() || name == json.end() || !name->is_string() || params == json.end() ||
        !params->is_array())
        return std::nullopt;
    EventLogEntry entry;
    entry.time = time->get<double>();
    entry.service = service->get<std::string>();
    entry.name = name->get<std::string>();
    for (const auto& pair : *params) {
        // One bad pair rejects the whole line, so a returned entry never lacks some of its
        // parameters.
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string()) return std::nullopt;
        const auto& value = pair[1];
        if (value.is_string()) {
            entry.params.Set(pair[0].get<std::string>(), value.get<std::string>());
        } else if (value.is_number_integer()) {
            std::int64_t number = 0;
            // The parser stores non-negative integers as unsigned. They are compared before the
            // cast because 18446744073709551615 would become -1 as a signed number and pass a
            // range check. 2147483647 is accepted, 2147483648 is not.
            if (value.is_number_unsigned()) {
                const auto u = value.get<std::uint64_t>();
                if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                    return std::nullopt;
                number = static_cast<std::int64_t>(u);
            } else {
                number = value.get<std::int64_t>();
                if (number < std::numeric_limits<std::int32_t>::min() ||
                    number > std::numeric_limits<std::int32_t>::max())
                    return std::nullopt;
            }
            entry.params.Set(pair[0].get<std::string>(), static_cast<std::int32_t>(number));
        } else {
            // Fractions, booleans, null and nested values end here; even 3.0 is refused, since it
            // parses as a floating-point number.
            return std::nullopt;
        }
    }
    if (auto user = json.find("user"); user != json.end()) {
        if (!user->is_string()) return std::nullopt;
        entry.userId = user->get<std::string>();
    }
    return entry;
}

EventLogContents EventLogReader::Parse(std::string_view text) {
    EventLogContents contents;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        ++lineNumber;
        // A last line without a line break ends at text.size(), so start moves past the end and
        // the loop stops.
        start = end + 1;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        if (auto entry = ParseLine(line))
            contents.entries.push_back(std::move(*entry));
        else
            contents.errors.push_back("line " + std::to_string(lineNumber) +
                                      ": not a well-formed event line");
    }
    return contents;
}

EventLogContents EventLogReader::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        EventLogContents contents;
        contents.errors.push_back("cannot read event log " + path);
        return contents;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

}  // namespace rb
