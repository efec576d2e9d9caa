#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rb {

/// Collects the problems found while reading one asset file, each as
/// "FILE: JSON.PATH: what is wrong", so a content author can find and fix every one at once.
class AssetIssues {
  public:
    /// file: the asset path shown in messages; out: where the messages are appended.
    AssetIssues(std::string file, std::vector<std::string>& out)
        : file_(std::move(file)), out_(out) {}

    /// Adds a problem at a JSON path (empty: the file as a whole).
    void Add(std::string_view jsonPath, std::string_view what) {
        std::string line = file_ + ": ";
        if (!jsonPath.empty()) line.append(jsonPath).append(": ");
        line.append(what);
        out_.push_back(std::move(line));
    }
    /// Adds "not valid JSON" at the line and column of byte (1-based, as the JSON reader
    /// reports it) in text.
    void AddInvalidJson(std::string_view text, std::size_t byte) {
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        Add("", "not valid JSON (line " + std::to_string(line) + ", column " +
                    std::to_string(column) + ")");
    }
    /// Number of problems recorded so far in the shared list.
    std::size_t Count() const { return out_.size(); }
    const std::string& File() const { return file_; }

  private:
    std::string file_;
    std::vector<std::string>& out_;
};

}  // namespace rb
