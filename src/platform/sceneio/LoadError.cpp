#include "platform/sceneio/LoadError.hpp"

#include <cstdio>

namespace rb {
namespace {

/// Control characters from a file (a name with a newline, an escape sequence) are shown as \xNN
/// so each error stays on one line and cannot drive the terminal.
void AppendPrintable(std::string& out, const std::string& text) {
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", u);
            out += code;
        } else {
            out += c;
        }
    }
}

}  // namespace

std::string LoadError::ToString() const {
    std::string out;
    AppendPrintable(out, file);
    out += ": ";
    AppendPrintable(out, pointer.empty() ? std::string("/") : pointer);
    out += ": ";
    AppendPrintable(out, message);
    return out;
}

}  // namespace rb
